# Sources of the panel drawing and the in-memory screen, compiled into velkor_emulator, and the
# libraries they need (FreeType for the text, fontconfig to find a monospace font).
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)

set(VELKOR_DISPLAY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/font_lookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dec_digits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draw_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/panel_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setup_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/show_rom_error.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
)
set(VELKOR_DISPLAY_LIBRARIES Freetype::Freetype Fontconfig::Fontconfig)

# velkor_emulator is defined after this file is included: link it once the emulator folder has
# been read.
cmake_language(DEFER CALL target_link_libraries velkor_emulator PUBLIC ${VELKOR_DISPLAY_LIBRARIES})

add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests ${CMAKE_CURRENT_BINARY_DIR}/display_tests)
if(TARGET benchmark::benchmark)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bench ${CMAKE_CURRENT_BINARY_DIR}/display_bench)
endif()

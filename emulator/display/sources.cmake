# Sources of the panel drawing and the in-memory screen, compiled into velkor_emulator.
set(VELKOR_DISPLAY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/panel.cpp
)

/*
 * Picks a font file and checks that FreeType can use it. findFontFile prefers lucon.ttf in the
 * fonts folder under SYSTEMROOT, when that variable is set. Otherwise it asks fontconfig for the
 * file that best matches "monospace". checkFontFile opens the path with its own FreeType library
 * and demands a scalable face that lays out "M" at 28 pixels. On failure it leaves a readable
 * reason in problem. Each FreeType and fontconfig object made here is freed before return.
 */
#include "screen.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string monospaceFromFontconfig() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
    if (pattern) {
        // Fontconfig needs both substitution passes on a pattern before FcFontMatch, or defaults
        // such as size and style stay unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        // The returned file string belongs to match, so it is copied into path before match is
        // destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

}  // namespace

std::string findFontFile() {
    // An unset or empty SYSTEMROOT goes straight to fontconfig.
    if (const char* root = std::getenv("SYSTEMROOT"); root && *root) {
        const std::filesystem::path path = std::filesystem::path(root) / "fonts" / "lucon.ttf";
        std::error_code error;
        // Absolute, because the emulator moves to its own folder before the fonts are loaded.
        if (std::filesystem::is_regular_file(path, error)) {
            const std::filesystem::path absolute = std::filesystem::absolute(path, error);
            // If absolute fails, the path is returned as found.
            return (error ? path : absolute).string();
        }
    }
    return monospaceFromFontconfig();
}

bool checkFontFile(const std::string& path, std::string& problem) {
    // An empty path is what findFontFile returns when neither lookup found a file.
    if (path.empty()) {
        problem = "no font found (SYSTEMROOT/fonts/lucon.ttf is missing and fontconfig matches no monospace font)";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        problem = "FreeType could not be initialised";
        return false;
    }
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(library, path.c_str(), 0, &face);
    bool usable = error == 0;
    if (!usable) {
        problem = "cannot load the font " + path;
    } else if (!FT_IS_SCALABLE(face)) {
        problem = "the font " + path + " is not a scalable font";
        usable = false;
    } else if (FT_Set_Pixel_Sizes(face, 0, 28) != 0 || FT_Load_Char(face, 'M', FT_LOAD_DEFAULT) != 0 ||
               face->glyph->advance.x <= 0) {
        // loadFont takes the cell width from "M"
        problem = "the font " + path + " has no usable Latin letters";
        usable = false;
    }
    // The face belongs to the library, so it is freed first. Without a face only the library is
    // freed.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return usable;
}

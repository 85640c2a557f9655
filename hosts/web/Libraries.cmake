# The browser build's stand-ins for the native libraries the engine parts link (included before the
# engine). The browser has no SQLite, libpng, zlib, pugixml, FreeType or fontconfig: the files that need
# them are left out, and the few functions the game reaches through them come from this folder (text on
# the page's canvas, property lists through its XML reader, inflate on stb_image's decoder).
set(web_dir ${CMAKE_CURRENT_LIST_DIR})

# stb_image and nlohmann-json come from the build machine (header only); only their own folders are put on
# the include path, not the rest of /usr/include, whose C headers are the build machine's.
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(WEB_HEADER_ONLY ${CMAKE_BINARY_DIR}/header_only)
file(MAKE_DIRECTORY ${WEB_HEADER_ONLY})
file(CREATE_LINK ${JSON_INCLUDE_DIR}/nlohmann ${WEB_HEADER_ONLY}/nlohmann SYMBOLIC)
add_library(bride_web_json INTERFACE)
target_include_directories(bride_web_json SYSTEM INTERFACE ${WEB_HEADER_ONLY})
add_library(nlohmann_json::nlohmann_json ALIAS bride_web_json)

# Labels: the font look-up and the text rasteriser both go to the page's canvas 2D.
add_library(bride_web_text STATIC ${web_dir}/BrowserText.cpp)
target_include_directories(bride_web_text PRIVATE ${CMAKE_SOURCE_DIR}/engine)
set(BRIDE_FONT_LOOKUP bride_web_text CACHE STRING "Target that defines engine::findFontFile" FORCE)

add_library(bride_web_plist STATIC ${web_dir}/BrowserPlist.cpp)
target_include_directories(bride_web_plist PRIVATE ${CMAKE_SOURCE_DIR}/engine)
target_include_directories(bride_web_plist SYSTEM PRIVATE ${WEB_HEADER_ONLY})

add_library(bride_web_inflate STATIC ${web_dir}/Inflate.cpp)
target_include_directories(bride_web_inflate PUBLIC ${web_dir}/include)
target_include_directories(bride_web_inflate SYSTEM PRIVATE ${STB_INCLUDE_DIR})

set(BRIDE_ENGINE_LEAVE_OUT platform/SqliteStore.cpp render/PngWriter.cpp widget/TextRender.cpp
    widget/PlistReader.cpp CACHE STRING "Engine files left out of the parts (part/File.cpp)" FORCE)

# The names the engine links, bound to the stand-ins. GLES2 is emscripten's own (WebGL), linked always.
add_library(bride_web_nothing INTERFACE)
foreach(name SQLite::SQLite3 Threads::Threads PkgConfig::GLES2 PkgConfig::PNG)
  add_library(${name} ALIAS bride_web_nothing)
endforeach()
add_library(PkgConfig::FREETYPE ALIAS bride_web_text)
add_library(PkgConfig::PUGIXML ALIAS bride_web_plist)
add_library(PkgConfig::ZLIB ALIAS bride_web_inflate)

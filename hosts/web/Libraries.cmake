# The browser build's stand-ins for the native libraries the engine parts link (included before the
# engine). The browser has no SQLite, libpng, zlib, pugixml, FreeType or fontconfig: the engine leaves out
# the files that need them and builds its own browser files in their place (engine/<part>/web).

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

# The names the engine links, bound to the stand-ins. GLES2 is emscripten's own (WebGL), linked always.
add_library(bride_web_nothing INTERFACE)
foreach(name SQLite::SQLite3 Threads::Threads PkgConfig::GLES2 PkgConfig::PNG)
  add_library(${name} ALIAS bride_web_nothing)
endforeach()

# Files that keep a unit of their own when a build compiles several files as one (CMAKE_UNITY_BUILD): most
# because a name at their file scope clashes with a sibling's. A file added beside them that clashes goes here.
if(NOT CMAKE_UNITY_BUILD)
  return()
endif()

function(bride_own_units dir)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/${dir}/ OUTPUT_VARIABLE files)
  set_source_files_properties(${files} DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# stb_image's implementation, static in each file that includes it.
bride_own_units(engine render/ImageDecode.cpp render/PngDecoder.cpp widget/web/Inflate.cpp)
bride_own_units(game scenes/Main_Screen.cpp scenes/SettingPanel.cpp scenes/SplashScreen.cpp)
# Replaced at link time by the liveness tests' driver with the old faults (hosts/sim): an object of their own.
bride_own_units(game activities/henna/Henna_View.cpp activities/face_spa/SpaShower.cpp)
if(NOT EMSCRIPTEN)
  bride_own_units(hosts/sim Monkey.cpp SimDriver.cpp)
  bride_own_units(tools/assetgen Sound.cpp)
  bride_own_units(tests engine/platform/SettingsStore_test.cpp engine/scene/DeferredTargets_test.cpp
                  game/rendering/OptimisedShots_test.cpp hosts/desktop/Record_test.cpp
                  hosts/desktop/ViewFit_test.cpp monkey/Monkey_test.cpp)
endif()

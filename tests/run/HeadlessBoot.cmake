# Runs the game headless from a fresh data folder and checks that it reached the main menu with
# the first planet loaded and its game and item files written.
#   cmake -DGAME=<quorvane> -DWORK=<folder> -P HeadlessBoot.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
execute_process(COMMAND "${GAME}" --headless --frames 600 --data-dir "${WORK}/data" --summary "${WORK}/summary.json"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "quorvane exited with ${code}")
endif()
file(READ "${WORK}/summary.json" summary)
string(JSON state GET "${summary}" gameState)
string(JSON screen GET "${summary}" screen)
string(JSON loaded GET "${summary}" loaded)
if(NOT state STREQUAL "MainMenu" OR NOT screen STREQUAL "MainMenu" OR NOT loaded)
  message(FATAL_ERROR "the run ended in ${state} on ${screen} (loaded: ${loaded}): ${summary}")
endif()
foreach(save SaveData.json ItemSaveData.json)
  if(NOT EXISTS "${WORK}/data/${save}")
    message(FATAL_ERROR "${save} was not written")
  endif()
endforeach()

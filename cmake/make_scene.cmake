# Makes a gallery scene from its script: tumble-sim runs the script, then
# saves the session where it ends.
#   cmake -DSIM=tumble-sim -DSCRIPT=1-pendulum.script -DSCENE=1-pendulum.tumble -P make_scene.cmake
file(READ ${SCRIPT} text)
get_filename_component(folder ${SCENE} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${SCENE}.script "${text}\nsave ${SCENE}\n")
execute_process(COMMAND ${SIM} --no-times ${SCENE}.script RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE ${SCENE}.script)
if(NOT status EQUAL 0)
  file(REMOVE ${SCENE})
  message(FATAL_ERROR "${SCRIPT} did not run: ${err}")
endif()

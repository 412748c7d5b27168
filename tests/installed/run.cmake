# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DCONSUMER=<this folder> -DC_API_SOURCE=<c_api.c>
#       -P run.cmake
# Installs the build's dev component into WORK/prefix, then configures, builds and runs the consumer
# project beside this file against it.
function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
step(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component dev)
step(${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/build -DCMAKE_PREFIX_PATH=${WORK}/prefix
  -DC_API_SOURCE=${C_API_SOURCE})
step(${CMAKE_COMMAND} --build ${WORK}/build)
step(${CMAKE_COMMAND} -E chdir ${WORK} ${WORK}/build/c_api)

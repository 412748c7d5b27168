# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DCONSUMER=<this folder> -DC_API_SOURCE=<c_api.c>
#       [-DC_FLAGS=... -DCXX_FLAGS=... -DLINK_FLAGS=... -DTOOLCHAIN=<file> -DEMULATOR=<program>] -P run.cmake
# Installs the build's dev component into WORK/prefix, then configures, builds and runs the consumer
# project beside this file against it, with the build's flags and toolchain.
function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
step(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component dev)
set(toolchain)
if(TOOLCHAIN)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
step(${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/build -DCMAKE_PREFIX_PATH=${WORK}/prefix
  -DC_API_SOURCE=${C_API_SOURCE} "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}" ${toolchain})
step(${CMAKE_COMMAND} --build ${WORK}/build)
step(${CMAKE_COMMAND} -E chdir ${WORK} ${EMULATOR} ${WORK}/build/c_api)

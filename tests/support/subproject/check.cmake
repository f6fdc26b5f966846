# Configures the host project around Morvane (tests and benchmarks included, so every
# CMakeLists.txt is read) and builds the host program. Arguments: MORVANE_DIR, BINARY_DIR,
# the compilers C_COMPILER and CXX_COMPILER, and UNITY_BUILD, as the calling build has it.
if(NOT UNITY_BUILD)
  set(UNITY_BUILD OFF)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${BINARY_DIR} -DMORVANE_DIR=${MORVANE_DIR}
          -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
          -DCMAKE_UNITY_BUILD=${UNITY_BUILD}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "Morvane does not configure as a subdirectory")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target morvane_host --parallel 2
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "Morvane's device library does not build as a subdirectory")
endif()

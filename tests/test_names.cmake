# cmake -DBUILD=DIR -P test_names.cmake: every test of the build has a name a person can use with
# ctest -R and find again in the next build: no value bytes of a parameter (they change with every
# build) and at most 120 characters.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD} -N OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ctest -N failed in ${BUILD}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" entries "${listing}")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${entry}")
  string(LENGTH "${name}" length)
  if(length GREATER 120 OR name MATCHES "GetParam|TypeParam|byte object")
    message(SEND_ERROR "a test name that cannot be used by name: ${name}")
  endif()
endforeach()

# Run by ctest when it reads the test list: registers one test per GoogleTest suite of a
# test program, which runs the suite's cases in one process. Scene tests pay most of
# their time for the context, the data folder and the first compile of each program;
# paid once per suite instead of once per case, the GL suites take a third of the time.
# Every GL case starts from a Device whose record matches GL, so cases that share a
# process cannot see each other's state.
#
# Expects: program, label, directory, scratch (set by the including file).
execute_process(COMMAND "${program}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_VARIABLE errors)
if(NOT listed EQUAL 0)
  # A program that cannot even list its cases fails as one test, with its own message.
  get_filename_component(name "${program}" NAME)
  add_test("${name}" "${program}" --gtest_list_tests)
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines end in a dot and start in the first column; cases are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES
      LABELS "${label}"
      WORKING_DIRECTORY "${directory}"
      ENVIRONMENT "SDL_AUDIODRIVER=dummy"
      ENVIRONMENT_MODIFICATION "TEST_TMPDIR=set:${scratch}")
  endif()
endforeach()

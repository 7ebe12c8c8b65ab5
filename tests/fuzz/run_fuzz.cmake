# Runs one fuzz target for a bounded time; the fuzz_* tests call it.
#   cmake -DFUZZER=exe -DCORPUS=dir -DARTIFACTS=prefix -DSECONDS=n [-DSEEDS=glob|glob...]
#         [-DMAKE_SEEDS=exe -DMADE=kind] -P run_fuzz.cmake
# The corpus starts afresh in CORPUS from copies of the seed files (every glob must match) and the
# files MAKE_SEEDS writes for MADE; an input that fails is kept under the ARTIFACTS prefix.
file(REMOVE_RECURSE "${CORPUS}")
file(MAKE_DIRECTORY "${CORPUS}")
string(REPLACE "|" ";" patterns "${SEEDS}")
foreach(pattern IN LISTS patterns)
  file(GLOB files "${pattern}")
  if(NOT files)
    message(FATAL_ERROR "no seed file matches ${pattern}")
  endif()
  file(COPY ${files} DESTINATION "${CORPUS}")
endforeach()
if(MADE)
  execute_process(COMMAND "${MAKE_SEEDS}" "${MADE}" "${CORPUS}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "making the ${MADE} seeds failed")
  endif()
endif()
execute_process(COMMAND "${FUZZER}" -max_total_time=${SECONDS} -rss_limit_mb=2048 -print_final_stats=1
  "-artifact_prefix=${ARTIFACTS}" "${CORPUS}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the input is kept under ${ARTIFACTS}")
endif()

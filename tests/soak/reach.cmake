# A monkey run from a plain start (its data folder made anew), then the share of its events that each
# screen got: every one of SCREENS (screen classes, separated by commas) must have had at least
# MIN_PERMILLE per thousand. Fails too when the run does not end normally with all its events.
#   cmake -DKORVALIN=<exe> -DEVENTS=<n> -DSEED=<n> -DDATA=<folder> -DSCREENS=<a,b,...> -DMIN_PERMILLE=<n>
#         -P reach.cmake
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${KORVALIN}" --monkey ${EVENTS} --seed ${SEED} --size 192x256 --data-dir "${DATA}"
                OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${report}${errors}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "korvalin --monkey ended with '${status}'")
endif()
if(NOT report MATCHES "MONKEY: ${EVENTS} events")
  message(FATAL_ERROR "no report of ${EVENTS} monkey events")
endif()
set(total ${EVENTS})
set(short "")
string(REPLACE "," ";" screens "${SCREENS}")
foreach(screen IN LISTS screens)
  set(events 0)
  if(report MATCHES "MONKEY:   ${screen} +([0-9]+) events")
    set(events ${CMAKE_MATCH_1})
  endif()
  math(EXPR permille "${events} * 1000 / ${total}")
  if(permille LESS MIN_PERMILLE)
    list(APPEND short "${screen} (${events} of ${total} events)")
  endif()
endforeach()
if(short)
  list(JOIN short ", " short)
  message(FATAL_ERROR "screens the monkey reached for less than ${MIN_PERMILLE} per thousand of its events: ${short}")
endif()

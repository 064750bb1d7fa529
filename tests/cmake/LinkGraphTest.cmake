# The configure-time check of the libraries' link graph (cmake/QuorvaleLinkGraph.cmake): loops found in
# made-up graphs, named by a path around them, known loops excused only as a whole, and a real configuration
# that fails on a loop and passes without one. Run: cmake -DQV_SOURCE_DIR=<repo> -DQV_WORK_DIR=<dir> -P this.
cmake_minimum_required(VERSION 3.25)
include("${QV_SOURCE_DIR}/cmake/QuorvaleLinkGraph.cmake")

set(failures 0)
macro(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}:\n  got      [${actual}]\n  expected [${expected}]")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# ---- the loop search on graphs given as QV_LINKS_<library> ----
# Each case: name | links "library:linked,linked ..." | known loops (members joined by '+') | loops (joined
# by '&') | known loops found
set(cases
  "no loop|a:b,c b:c c:|||"
  "two libraries|a:b b:a||a -> b -> a|"
  "a link to itself|a:a b:a||a -> a|"
  "three around, entered from outside|x:a a:b b:c c:a||a -> b -> c -> a|"
  "the shortest way around is named|a:b,c b:c c:a||a -> c -> a|"
  "two separate loops|a:b b:a c:d d:c e:a,c||a -> b -> a&c -> d -> c|"
  "a known loop is excused|r:m,i i:r m:|r+i||r -> i -> r"
  "a known loop excuses only itself|r:m,i i:r m:r|r+i|r -> m -> r|"
  "another loop still fails beside a known one|r:i i:r u:v v:u|i+r|u -> v -> u|r -> i -> r"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 graph)
  list(GET fields 2 known)
  list(GET fields 3 want_loops)
  list(GET fields 4 want_known)
  string(REPLACE "&" ";" want_loops "${want_loops}")
  set(nodes "")
  string(REPLACE " " ";" entries "${graph}")
  foreach(entry IN LISTS entries)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 node)
    list(LENGTH parts n)
    set(links "")
    if(n GREATER 1)
      list(GET parts 1 links)
      string(REPLACE "," ";" links "${links}")
    endif()
    list(APPEND nodes "${node}")
    set(QV_LINKS_${node} "${links}")
  endforeach()
  string(REPLACE "+" " " known "${known}")
  qv_link_loops(loops found NODES ${nodes} KNOWN_LOOPS ${known})
  expect("${name}: loops" "${loops}" "${want_loops}")
  expect("${name}: known loops found" "${found}" "${want_known}")
  foreach(node IN LISTS nodes)
    unset(QV_LINKS_${node})
  endforeach()
endforeach()

# ---- a real configuration: links read from the targets, configuration fails on a loop ----
# Each case: LOOP value | KNOWN value | exit code 0? | text the output must hold
set(runs
  "none||0|Configuring done"
  "private||1|fake_low -> fake_top -> fake_mid -> fake_low"
  "link_only||1|fake_low -> fake_mid -> fake_low"
  "interface||1|fake_low -> fake_header_only -> fake_top -> fake_mid -> fake_low"
  "late||1|fake_low -> fake_mid -> fake_low"
  "late|fake_mid fake_low|0|Known library link loop, still to cut: fake_low -> fake_mid -> fake_low"
  "none|fake_mid fake_low|0|A known library link loop is gone"
)
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 loop)
  list(GET fields 1 known)
  list(GET fields 2 fails)
  list(GET fields 3 text)
  set(dir "${QV_WORK_DIR}/${loop}-${fails}")
  file(REMOVE_RECURSE "${dir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${QV_SOURCE_DIR}/tests/cmake/link-graph-project" -B "${dir}"
                          -G Ninja "-DQV_SOURCE_DIR=${QV_SOURCE_DIR}" "-DLOOP=${loop}" "-DKNOWN=${known}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(failed 0)
  if(NOT code EQUAL 0)
    set(failed 1)
  endif()
  expect("configure with LOOP=${loop} KNOWN=${known}: fails" "${failed}" "${fails}")
  string(FIND "${out}${err}" "${text}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "configure with LOOP=${loop} KNOWN=${known}: output lacks \"${text}\":\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  endif()
  file(REMOVE_RECURSE "${dir}")
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} link graph check(s) failed")
endif()

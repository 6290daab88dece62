# The user guide the build printed: every chapter is in it, the contents give
# the page each heading is really on, no page but the cover and the last is
# nearly empty, the appendix lists the transfer errors an owner can meet and
# none of the protocols the program never speaks, and its pictures are in it.
# Run with -DPDF=... -DPDFTOTEXT=... -DPDFIMAGES=... -DERRORS=...
cmake_policy(SET CMP0007 NEW)
execute_process(COMMAND ${PDFTOTEXT} -layout ${PDF} - OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pdftotext could not read ${PDF}")
endif()
string(REGEX REPLACE "[ \n\r\t]+" " " flat "${text}")

# The pages, as lists of their non-empty lines with single spaces (characters
# that CMake lists would split on are replaced).
string(ASCII 12 formfeed)
string(REGEX REPLACE "[][;]" "_" safe "${text}")
string(REPLACE "${formfeed}" ";" pages "${safe}")
list(LENGTH pages pageCount)
if(pageCount GREATER 1)
  math(EXPR last "${pageCount} - 1")
  list(GET pages ${last} tail)
  if(tail MATCHES "^[ \n\r\t]*$")  # pdftotext ends the last page with a form feed
    list(REMOVE_AT pages ${last})
    list(LENGTH pages pageCount)
  endif()
endif()
function(page_lines number out)
  math(EXPR index "${number} - 1")
  list(GET pages ${index} page)
  string(REGEX REPLACE "[ \t]+" " " page "${page}")
  string(REGEX REPLACE "\n ?" "\n" page "${page}")
  string(REGEX REPLACE " ?\n" "\n" page "${page}")
  string(REGEX REPLACE "\n+" ";" page "${page}")
  list(FILTER page EXCLUDE REGEX "^ *$")
  set(${out} "${page}" PARENT_SCOPE)
endfunction()

set(titles "1. Getting started" "2. The main window" "3. The product list" "4. A product's properties"
           "5. Product Detail: pictures and description" "6. Undo and redo" "7. Pages" "8. Shop Settings"
           "8.1 Your Shop" "8.2 Themes" "8.3 Payment" "8.4 Shipping" "8.5 Taxes" "8.6 Server" "9. Preview"
           "10. Publishing and exporting" "11. Settings and notices" "12. Help, tips and updates"
           "13. Where files live" "Appendix: Transfer error messages")

# The contents page: each title with its page number, which must be the page
# whose lines include the title as a heading.
set(contentsPage 0)
foreach(number RANGE 1 ${pageCount})
  page_lines(${number} lines)
  list(FIND lines "Contents" at)
  if(NOT at EQUAL -1)
    set(contentsPage ${number})
    set(contents "${lines}")
    break()
  endif()
endforeach()
if(contentsPage EQUAL 0)
  message(FATAL_ERROR "The guide has no contents page")
endif()
foreach(title ${titles})
  set(entry "")
  foreach(line ${contents})
    string(FIND "${line}" "${title} " at)
    if(at EQUAL 0)
      set(entry "${line}")
    endif()
  endforeach()
  if(NOT entry MATCHES " ([0-9]+)$")
    message(SEND_ERROR "The contents have no page number for \"${title}\"")
    continue()
  endif()
  set(number ${CMAKE_MATCH_1})
  if(number GREATER pageCount OR NOT number GREATER contentsPage)
    message(SEND_ERROR "The contents give \"${title}\" the page ${number} of ${pageCount}")
    continue()
  endif()
  page_lines(${number} lines)
  list(FIND lines "${title}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "\"${title}\" is not on the page ${number} the contents give")
  endif()
endforeach()

# Chapters flow on: every page between the contents and the last one is
# filled at least a third (a page of pictures counts its captions).
math(EXPR beforeLast "${pageCount} - 1")
math(EXPR firstBody "${contentsPage} + 1")
foreach(number RANGE ${firstBody} ${beforeLast})
  page_lines(${number} lines)
  list(LENGTH lines count)
  if(count LESS 12)
    execute_process(COMMAND ${PDFIMAGES} -f ${number} -l ${number} -list ${PDF} OUTPUT_VARIABLE images)
    string(REGEX MATCHALL "\n *[0-9]+ +[0-9]+ +image" onPage "${images}")
    list(LENGTH onPage pictures)
    if(pictures EQUAL 0)
      message(SEND_ERROR "The page ${number} of the guide is nearly empty (${count} lines)")
    endif()
  endif()
endforeach()

# The appendix: the errors an owner meets over FTP, FTPS, SFTP and HTTP, each
# by its first words (the table wraps the rest), and none of LDAP, Telnet or
# TFTP.
file(READ ${ERRORS} source)
foreach(code 2 6 7 9 28 35 52 56 60 67 79)
  if(NOT source MATCHES "case ${code}:[^\n]*\n[ \t]*return wxTRANSLATE\\(\"([^\"]*)\"\\)")
    message(FATAL_ERROR "No transfer message for ${code} in ${ERRORS}")
  endif()
  string(REGEX MATCH "^[^ ]+ [^ ]+ [^ ]+ [^ ]+" start "${CMAKE_MATCH_1}")
  string(FIND "${flat}" "${start}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "The guide lacks the transfer message of ${code}: \"${CMAKE_MATCH_1}\"")
  endif()
endforeach()
foreach(foreign "LDAP" "Telnet" "TFTP")
  string(FIND "${flat}" "${foreign}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "The guide lists a transfer error of ${foreign}, which the program never speaks")
  endif()
endforeach()

execute_process(COMMAND ${PDFIMAGES} -list ${PDF} OUTPUT_VARIABLE images)
string(REGEX MATCHALL "\n *[0-9]+ +[0-9]+ +image" pictures "${images}")
list(LENGTH pictures pictureCount)
if(pictureCount LESS 16)
  message(FATAL_ERROR "The guide holds ${pictureCount} pictures, not the 16 screenshots")
endif()
list(LENGTH titles titleCount)
message(STATUS "User guide: ${pageCount} pages, ${titleCount} headings on the pages its contents give, ${pictureCount} pictures")

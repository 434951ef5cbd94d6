# Unpacks SQLite's amalgamation from an npm package into OUT (cmake -P).
file(MAKE_DIRECTORY "${OUT}/pack")
execute_process(COMMAND "${NPM}" pack --silent --pack-destination "${OUT}/pack" "${PACKAGE}"
                OUTPUT_VARIABLE tarball OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "npm pack ${PACKAGE} failed")
endif()
file(ARCHIVE_EXTRACT INPUT "${OUT}/pack/${tarball}" DESTINATION "${OUT}/pack"
     PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
foreach(name sqlite3.c sqlite3.h)
  file(COPY_FILE "${OUT}/pack/package/deps/sqlite3/${name}" "${OUT}/${name}")
endforeach()
file(REMOVE_RECURSE "${OUT}/pack")

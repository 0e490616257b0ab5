# Installs the build into a temporary prefix and checks that everything is
# where it belongs and that the installed vtsk runs.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -DBINDIR=bin -DMANDIR=share/man
#         -DDATADIR=share -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

foreach(file
    ${BINDIR}/vtsk
    ${BINDIR}/KillProc
    ${BINDIR}/VTMsg
    ${BINDIR}/vantaskel
    ${LIBDIR}/vantaskel/vtsk-desktop.so
    ${DATADIR}/applications/vantaskel.desktop
    ${DATADIR}/icons/hicolor/scalable/apps/vantaskel.svg
    ${MANDIR}/man1/vtsk.1
    ${DATADIR}/bash-completion/completions/vtsk
    ${DATADIR}/zsh/site-functions/_vtsk
    lib/systemd/user/vtsk.service)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
  endif()
endforeach()

# Help opens the manual found beside the installed program.
if(NOT EXISTS "${PREFIX}/${BINDIR}/../share/vantaskel/manual/index.html")
  message(FATAL_ERROR "the manual is not where the installed vantaskel looks for it")
endif()

# The menu entry starts the installed program by name and shows its icon.
file(READ "${PREFIX}/${DATADIR}/applications/vantaskel.desktop" entry)
foreach(line "Exec=vantaskel" "Icon=vantaskel")
  string(FIND "${entry}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the .desktop file lacks ${line}:\n${entry}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/${DATADIR}/applications/vantaskel.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the .desktop file does not validate: ${out}${err}")
  endif()
endif()

execute_process(COMMAND "${PREFIX}/${BINDIR}/vtsk" --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "vtsk ${VERSION}\n")
  message(FATAL_ERROR "installed vtsk --version gave ${rc}: '${out}'")
endif()

file(READ "${PREFIX}/lib/systemd/user/vtsk.service" unit)
string(FIND "${unit}" "ExecStart=${PREFIX}/${BINDIR}/vtsk run\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the unit does not start the installed vtsk:\n${unit}")
endif()

execute_process(COMMAND bash -n "${PREFIX}/${DATADIR}/bash-completion/completions/vtsk"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bash completion does not parse: ${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

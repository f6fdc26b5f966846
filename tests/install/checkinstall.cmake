# Installs BUILD_DIR under SCRATCH/prefix as a normal user would, checks the installed tree,
# then starts the installed program from there with a fresh home, offscreen, and lets it
# close its window as soon as it is shown. Arguments: BUILD_DIR, SCRATCH, VERSION.
file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${prefix} failed")
endif()

include(GNUInstallDirs)
set(program ${prefix}/${CMAKE_INSTALL_BINDIR}/morvane)
set(share ${prefix}/${CMAKE_INSTALL_DATADIR})
set(rule ${prefix}/lib/udev/rules.d/70-morvane.rules)
foreach(path ${program} ${share}/applications/morvane.desktop ${rule}
    ${share}/icons/hicolor/48x48/apps/morvane.png ${share}/icons/hicolor/128x128/apps/morvane.png
    ${share}/icons/hicolor/256x256/apps/morvane.png ${share}/morvane/protocols/default.kryl)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "Not installed: ${path}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (Debian desktop-file-utils; scripts/setup.sh installs it)")
endif()
file(GLOB desktopEntries ${share}/applications/*.desktop)
foreach(entry ${desktopEntries})
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate refuses ${entry}:\n${said}")
  endif()
endforeach()

# udevadm verify came with systemd 254; older ones get their fields checked here.
find_program(UDEVADM udevadm PATHS /usr/bin /bin /sbin /usr/sbin)
set(verified FALSE)
if(UDEVADM)
  execute_process(COMMAND ${UDEVADM} verify --help RESULT_VARIABLE hasVerify OUTPUT_QUIET ERROR_QUIET)
  if(hasVerify EQUAL 0)
    execute_process(COMMAND ${UDEVADM} verify ${rule} RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT valid EQUAL 0)
      message(FATAL_ERROR "udevadm verify refuses ${rule}:\n${said}")
    endif()
    set(verified TRUE)
  endif()
endif()
if(NOT verified)
  file(STRINGS ${rule} ruleLines REGEX "^[^#]")
  list(LENGTH ruleLines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${rule} should hold one rule, it holds ${count}")
  endif()
  foreach(field [[SUBSYSTEM=="usb"]] [[ENV{DEVTYPE}=="usb_device"]] [[ATTR{idVendor}=="0403"]]
      [[ATTR{idProduct}=="6001|6010|6011|6014|6015"]] [[TAG+="uaccess"]] [[GROUP="plugdev"]] [[MODE="0660"]])
    string(FIND "${ruleLines}" "${field}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${rule} lacks ${field}")
    endif()
  endforeach()
  # A rule that unbinds or binds a driver would keep libftdi from detaching the serial one.
  if(ruleLines MATCHES "RUN|DRIVER|unbind|authorized")
    message(FATAL_ERROR "${rule} touches the bridge's drivers: ${ruleLines}")
  endif()
endif()

# The run sees no build or source folder: its working folder and home are scratch ones.
set(home ${SCRATCH}/home)
file(WRITE ${home}/.config/Quarnell\ S.R.L./Morvane.conf "[Notifications]\n${VERSION}\\releaseNotes=false\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_CONFIG_HOME=${home}/.config QT_QPA_PLATFORM=offscreen
    MORVANE_QUIT_WHEN_SHOWN=1 ${program}
  WORKING_DIRECTORY ${SCRATCH} TIMEOUT 120 RESULT_VARIABLE ran OUTPUT_VARIABLE log ERROR_VARIABLE errors)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "The installed program ended with ${ran}:\n${log}\n${errors}")
endif()
if(NOT log MATCHES "Main window shown")
  message(FATAL_ERROR "The installed program did not reach its main window:\n${log}\n${errors}")
endif()
if(log MATCHES "Critical:")
  message(FATAL_ERROR "The installed program reported a failure:\n${log}")
endif()
if(NOT IS_DIRECTORY ${home}/Morvane/Protocols)
  message(FATAL_ERROR "The installed program made no protocols folder in its home")
endif()

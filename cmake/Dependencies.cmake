# Third-party packages. Qwt ships no CMake config and lives outside the multiarch folder.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FTDI IMPORTED_TARGET libftdi1)

if(MORVANE_GUI)
  find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Xml)
  find_path(QWT_INCLUDE_DIR NAMES qwt_plot.h PATH_SUFFIXES qwt qwt-qt5 qwt6)
  find_library(QWT_LIBRARY NAMES qwt-qt5 qwt6-qt5 qwt)
  find_library(QWTMATHML_LIBRARY NAMES qwtmathml-qt5 qwtmathml)
  if(QWT_INCLUDE_DIR AND QWT_LIBRARY)
    add_library(Qwt::Qwt UNKNOWN IMPORTED)
    set_target_properties(Qwt::Qwt PROPERTIES IMPORTED_LOCATION "${QWT_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${QWT_INCLUDE_DIR}" INTERFACE_LINK_LIBRARIES Qt5::Widgets)
  endif()
  if(QWTMATHML_LIBRARY)
    add_library(Qwt::MathML UNKNOWN IMPORTED)
    set_target_properties(Qwt::MathML PROPERTIES IMPORTED_LOCATION "${QWTMATHML_LIBRARY}"
      INTERFACE_LINK_LIBRARIES "Qwt::Qwt;Qt5::Xml")
  endif()
endif()

if(MORVANE_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(MORVANE_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

# What `cmake --install` lays out and what CPack turns into a Debian package
# (scripts/package.sh). Only the program and the admin tool are installed;
# the tests, the benchmarks and the stand-in QC program never are.
#
# The program directory (MIROVANT.INI, the suite's QC program) is the folder
# of the executable, so both programs live in lib/cadveiculos and bin/ only
# links to them. MIROVANT.INI there is a link to /etc/cadveiculos/MIROVANT.INI,
# where the workstation's settings are written; the suite's QC program, when
# installed, is put (or linked) beside the programs as Vantrelo.

set(CADV_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/cadveiculos)
if(CMAKE_INSTALL_LIBDIR MATCHES "^lib/")
  # The Debian layout puts libraries in lib/<triplet>; private programs go in lib/.
  set(CADV_PROGRAM_DIR lib/cadveiculos)
endif()
set(CADV_CONFIG_DIR /etc/cadveiculos)

install(TARGETS cadveiculos cadveiculos-admin RUNTIME DESTINATION ${CADV_PROGRAM_DIR})

set(_links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${_links})
foreach(program cadveiculos cadveiculos-admin)
  file(CREATE_LINK ../${CADV_PROGRAM_DIR}/${program} ${_links}/${program} SYMBOLIC)
  install(FILES ${_links}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
file(CREATE_LINK ${CADV_CONFIG_DIR}/MIROVANT.INI ${_links}/MIROVANT.INI SYMBOLIC)
install(FILES ${_links}/MIROVANT.INI DESTINATION ${CADV_PROGRAM_DIR})

install(FILES db/central-schema.sql db/tutorial-schema.sql db/demo-data.sql db/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/cadveiculos/db)
install(FILES packaging/cadveiculos.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/cadveiculos.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants manual pages and the changelog compressed, and the copyright
# in the package's doc folder.
set(_compressed)
foreach(file cadveiculos.1 cadveiculos-admin.1 changelog)
  set(_gz ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${file} > ${_gz}
    DEPENDS packaging/${file} VERBATIM)
  list(APPEND _compressed ${_gz})
endforeach()
add_custom_target(cad_packaging_files ALL DEPENDS ${_compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/cadveiculos.1.gz ${CMAKE_BINARY_DIR}/packaging/cadveiculos-admin.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cadveiculos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Equipe do Cadastro de Veículos <cadveiculos@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vehicle registry of the compounding-pharmacy suite")
set(CPACK_PACKAGE_DESCRIPTION
  "The vehicles (creams, gels, lotions, syrups) with their prices, units,\nsynonyms, incompatibilities, associated items, technical sheet, QC tests\nand last purchases, kept in the suite's central Firebird database.\nIncludes cadveiculos-admin, which creates databases and users.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no link shows them: the Firebird client (opened by
# name), Qt's window-system plugins, the Portuguese texts of Qt's dialogs and
# the fonts the screens are drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libfbclient2, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, fonts-quicksand")
# Names and lines for the error reports come from the split debug
# information, in the cadveiculos-dbgsym package (CPack splits it off and
# strips the programs; CPACK_STRIP_FILES would leave nothing to split).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
include(CPack)

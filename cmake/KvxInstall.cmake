# Where `cmake --install` puts the programs, laid out as Debian lays out a program (it honours
# CMAKE_INSTALL_PREFIX and DESTDIR):
#
#   <prefix>/lib/kvx/kvxprepw, kvxchain   the wizard and its checker in a directory of their own,
#   <prefix>/lib/kvx/doc -> ../../share/kvx/doc   so that the wizard finds both beside itself
#   <prefix>/bin/kvxprepw, kvxchain       links to them; kvxstore itself
#   <prefix>/share/kvx/doc/<locale>/      the help pages
#
# Each program's folder installs it; packaging/ adds the menu entry, icons, manual pages and
# the Debian package.
include(GNUInstallDirs)

set(KVX_PROGRAM_DIR lib/kvx)
set(KVX_HELP_DIR ${CMAKE_INSTALL_DATADIR}/kvx/doc)

# kvx_install_link(<link directory> <link name> <target of the link, relative>): a symbolic
# link, made at configure time and installed as a link.
function(kvx_install_link directory name destination)
  set(made ${CMAKE_BINARY_DIR}/install-links/${directory})
  file(MAKE_DIRECTORY ${made})
  file(CREATE_LINK ${destination} ${made}/${name} SYMBOLIC)
  install(FILES ${made}/${name} DESTINATION ${directory})
endfunction()

# kvx_install_in_program_dir(<program target>): the program in KVX_PROGRAM_DIR, a link to it in
# the bin directory.
function(kvx_install_in_program_dir program)
  install(TARGETS ${program} RUNTIME DESTINATION ${KVX_PROGRAM_DIR})
  file(RELATIVE_PATH to_programs /${CMAKE_INSTALL_BINDIR} /${KVX_PROGRAM_DIR})
  kvx_install_link(${CMAKE_INSTALL_BINDIR} ${program} ${to_programs}/${program})
endfunction()

# The subsystem folders of src/, in layer order: each may use only the ones
# before it.
set(QV_SUBSYSTEMS core console tui panels fileops exec viewer editor archive search app)

# qv_add_subsystem_libraries(PREFIX SOURCE_DIR LAST OUT_VAR)
# Makes one static library <PREFIX><sub> per subsystem folder up to and
# including LAST, each linked with the ones before it; folders without
# sources are skipped. OUT_VAR receives the libraries made, in order.
# Executables link one qv_add_shared_dirs library besides.
function(qv_add_subsystem_libraries prefix source_dir last out_var)
  set(built "")
  foreach(sub IN LISTS QV_SUBSYSTEMS)
    file(GLOB sources CONFIGURE_DEPENDS "${source_dir}/src/${sub}/*.cpp" "${source_dir}/src/${sub}/*.c")
    list(FILTER sources EXCLUDE REGEX "/(main|shared_dirs)\\.cpp$")
    if(sources)
      add_library(${prefix}${sub} STATIC ${sources})
      target_include_directories(${prefix}${sub} PUBLIC "${source_dir}/src")
      target_link_libraries(${prefix}${sub} PUBLIC ${built} Threads::Threads PkgConfig::LZMA)
      list(APPEND built ${prefix}${sub})
    endif()
    if(sub STREQUAL last)
      break()
    endif()
  endforeach()
  set(${out_var} ${built} PARENT_SCOPE)
endfunction()

# qv_add_shared_dirs(TARGET SOURCE_DIR DATA HELP ICONS DOC)
# An object library that tells the program where its shared files are
# (src/core/shared_dirs.h); every executable links exactly one.
function(qv_add_shared_dirs target source_dir data help icons doc)
  add_library(${target} OBJECT "${source_dir}/src/core/shared_dirs.cpp")
  target_include_directories(${target} PRIVATE "${source_dir}/src")
  target_compile_definitions(${target} PRIVATE QV_DATA_DIR="${data}" QV_HELP_DIR="${help}" QV_ICON_DIR="${icons}" QV_DOC_DIR="${doc}")
endfunction()

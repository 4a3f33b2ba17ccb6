# kvx::warnings: the warning set every target of the project links privately.
add_library(kvx_warnings INTERFACE)
add_library(kvx::warnings ALIAS kvx_warnings)
target_compile_options(kvx_warnings INTERFACE -Wall -Wextra)

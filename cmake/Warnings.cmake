# Warnings for every target of the project; ENG_WERROR turns them into errors (CI does).
add_library(eng_warnings INTERFACE)
target_compile_options(eng_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter $<$<BOOL:${ENG_WERROR}>:-Werror>)

# A float converted to an integer it does not fit is undefined behaviour too, but not part of "undefined".
if(ENG_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

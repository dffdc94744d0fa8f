# isoline_embed(TARGET NAME FILE): compiles FILE's bytes into TARGET, reachable
# through `EmbeddedAsset NAME()` declared in assets/embedded.h.
function(isoline_embed target name file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${name}.cpp)
  # ELF has .previous; PE/COFF has neither it nor .rodata, so the bytes go to its
  # read-only .rdata and the assembler returns to .text, where the compiler's own
  # output names every section it uses anyway.
  # WebAssembly objects have neither .previous nor one shared .rodata: each asset is
  # a data segment of its own, and its symbols need sizes (the bytes with the zero
  # after them, and the end label's one byte) before the linker will place them:
  # its closing lines give those sizes where the others return to the previous section.
  if(WIN32)
    set(section ".section .rdata,\\\"dr\\\"")
    set(previous ".text")
  elseif(EMSCRIPTEN)
    set(section ".section .rodata.isoline_${name},\\\"\\\",@")
    string(CONCAT previous ".size isoline_${name}_begin, isoline_${name}_end - isoline_${name}_begin + 1\\n\"\n"
                  "        \".size isoline_${name}_end, 1")
  else()
    set(section ".section .rodata")
    set(previous ".previous")
  endif()
  file(WRITE ${out}.in
"// Generated: the bytes of ${file}.
#include \"assets/embedded.h\"
__asm__(\"${section}\\n\"
        \".balign 16\\n\"
        \"isoline_${name}_begin:\\n\"
        \".incbin \\\"${file}\\\"\\n\"
        \"isoline_${name}_end:\\n\"
        \".byte 0\\n\"
        \"${previous}\\n\");
extern \"C\" const unsigned char isoline_${name}_begin[] __asm__(\"isoline_${name}_begin\");
extern \"C\" const unsigned char isoline_${name}_end[] __asm__(\"isoline_${name}_end\");
EmbeddedAsset ${name}() {
    return {isoline_${name}_begin, static_cast<uint32_t>(isoline_${name}_end - isoline_${name}_begin)};
}
")
  configure_file(${out}.in ${out} COPYONLY)
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${file})
endfunction()

# Turns every file under assets/ into a byte array compiled into the game, so the
# default configuration travels inside the binary.
function(brawlnova_embed_assets target asset_dir)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${asset_dir}/*.json")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded_assets.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${asset_dir} -DOUT=${out}
            -P ${PROJECT_SOURCE_DIR}/cmake/GenerateEmbeddedAssets.cmake
    DEPENDS ${asset_files} ${PROJECT_SOURCE_DIR}/cmake/GenerateEmbeddedAssets.cmake
    COMMENT "Embedding the default configuration asset")
  target_sources(${target} PRIVATE "${out}")
endfunction()

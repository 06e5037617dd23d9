# Copies the wasm program FROM into the directory TO as a plain, not
# executable, file (the wasm build's target viewer-program).
#   cmake -DFROM=<edge-weighted-graph.wasm> -DTO=<viewer/program> -P CopyViewerProgram.cmake
file(COPY "${FROM}" DESTINATION "${TO}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

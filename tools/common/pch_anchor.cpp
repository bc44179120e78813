// The one source of ks_tool_pch, the target that builds the command front
// ends' precompiled header (tools/CMakeLists.txt).

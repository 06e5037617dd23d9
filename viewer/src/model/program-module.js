// The program built to WebAssembly, as the page carries it: build.mjs puts
// viewer/program/edge-weighted-graph.wasm into the bundle as base64 text
// (the import below), and programModule() decodes and compiles it once,
// for every run that startProgram (wasi-host.js) makes of it. Decoding
// its base64 (about 575 KB, for a module of 430 KB) and compiling it take
// a few milliseconds; nothing is fetched, so the page works opened from
// disk. Compiling needs 'wasm-unsafe-eval' in the page's
// Content-Security-Policy.
import programBase64 from 'embedded:edge-weighted-graph.wasm';
import { bytesFromBase64 } from './base64.js';

let compiled = null;

/** Resolves to the program's WebAssembly.Module, compiled on the first call. */
export function programModule() {
  compiled ||= WebAssembly.compile(bytesFromBase64(programBase64));
  return compiled;
}

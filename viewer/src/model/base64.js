// Base64 text to bytes: the program the page carries (program-module.js)
// and the PNG a canvas gives as a data: address (view/export.js).

/** The bytes that base64 text stands for. */
export function bytesFromBase64(text) {
  // (the browser's own decoder where it has one: half the time of the loop)
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
  const chars = atob(text);
  const bytes = new Uint8Array(chars.length);
  for (let i = 0; i < chars.length; i++) bytes[i] = chars.charCodeAt(i);
  return bytes;
}

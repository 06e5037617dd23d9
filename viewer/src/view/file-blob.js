// A file's text, given as many pieces (strings, and numbers written as
// String writes them), made into one Blob. The pieces are joined some
// thousands at a time, and each such text encoded as UTF-8 into one reused
// buffer, its bytes a Blob of its own, and those put together: for a file
// of megabytes that takes half the time of a Blob made of the text, which
// the browser encodes itself, and the whole text is never one string.
// Costs a pass over the text and a copy of its bytes.
const CHUNK = 1 << 16;   // pieces joined and encoded at a time

export function fileBlob(pieces, type) {
  const encoder = new TextEncoder(), blobs = [];
  let buffer = new Uint8Array(0);
  const flush = (text) => {
    if (buffer.length < 3 * text.length) buffer = new Uint8Array(3 * text.length);   // (a UTF-16 unit is at most 3 bytes)
    const { written } = encoder.encodeInto(text, buffer);
    blobs.push(new Blob([buffer.subarray(0, written)]));
  };
  for (let from = 0; from < pieces.length; from += CHUNK) flush(pieces.slice(from, from + CHUNK).join(''));
  return new Blob(blobs, { type });
}

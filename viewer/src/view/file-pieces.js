// Where a file's text goes as it is written: as pieces (strings, and
// numbers, written as String writes them) pushed onto sink.pieces, with
// sink.spill() called between elements.
//
// blobSink: the pieces are joined a few thousand at a time, each such text
// encoded as UTF-8 into one reused buffer, and each megabyte of its bytes
// made a Blob of its own; blob() puts those together. For a file of
// megabytes that takes half the time of a Blob made of the text, which the
// browser encodes itself, and neither the pieces nor the text are ever held
// whole: the texts joined are short enough to be let go young (the
// garbage collector's cheap pass), where megabytes of strings would have
// it go over the whole page's heap. Costs a pass over the text and a copy
// of its bytes.
//
// textSink: the pieces kept, and text() joins them (a PNG's SVG, which is
// drawn from its text).
const JOINED = 1 << 12;   // pieces joined at a time
const BLOB = 1 << 20;     // bytes a Blob at a time

export function blobSink(type) {
  const encoder = new TextEncoder(), blobs = [], pieces = [];
  let buffer = new Uint8Array(0), used = 0;
  const toBlob = () => {
    if (used) blobs.push(new Blob([buffer.subarray(0, used)]));
    used = 0;
  };
  const encode = () => {
    const text = pieces.join('');
    pieces.length = 0;
    const room = 3 * text.length;   // (a UTF-16 unit is at most 3 bytes)
    if (buffer.length - used < room) {
      toBlob();
      if (buffer.length < room) buffer = new Uint8Array(BLOB + room);
    }
    used += encoder.encodeInto(text, buffer.subarray(used)).written;
    if (used >= BLOB) toBlob();
  };
  return {
    pieces,
    spill() { if (pieces.length >= JOINED) encode(); },
    blob() { encode(); toBlob(); return new Blob(blobs, { type }); },
  };
}

export function textSink() {
  const pieces = [];
  return { pieces, spill() {}, text: () => pieces.join('') };
}

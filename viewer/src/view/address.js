// Keeps the address in step with the graph shown, so that a reload shows it
// again. A link the console's run prints at every edge is written once the
// run pauses (later), not at every edge: a big graph's address is hundreds
// of kilobytes, and rewriting it costs a good part of a frame. An address
// that already says the query is left alone. Some browsers refuse this on
// file:// pages, which is harmless.
const LATER_MS = 300;   // a later address is written once no other came for this long

let pending = 0, wanted = null;

// push: a new entry in the history (a link clicked), else the current one
// replaced. An address still waiting to be written is written first, so
// that the history keeps it.
export function keepAddress(query, { push = false, later = false } = {}) {
  clearTimeout(pending);
  pending = 0;
  if (later) { wanted = query; pending = setTimeout(write, LATER_MS); return; }
  write();
  wanted = query;
  write(push);
}

function write(push = false) {
  pending = 0;
  const query = wanted;
  if (query === null) return;
  wanted = null;
  if (!push && location.search.replace(/^\?/, '') === query) return;
  try { history[push ? 'pushState' : 'replaceState'](null, '', query ? '?' + query : location.pathname); } catch (_) { /* not allowed here */ }
}

// (A page left before a later address was written writes it on the way out.)
addEventListener('pagehide', () => { if (pending) { clearTimeout(pending); write(); } });

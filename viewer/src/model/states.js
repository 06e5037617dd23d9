// The three states of a typed record, named by one word each wherever the
// page names one (listings, tooltips, legend, title, memory view, story):
//   linked   on every list it goes to
//   partial  an undirected record on one of its two lists
//   refused  on no list (it is still on the all-edges list)
// replay.js says which state a record is in.
export const STATES = ['linked', 'partial', 'refused'];

// A record's state; one not replayed yet (as a link reads it) has none, and counts as linked.
export const stateOf = (r) => r.state || 'linked';

// How many of fates are in each state: { linked, partial, refused }.
export function stateCounts(fates) {
  const counts = { linked: 0, partial: 0, refused: 0 };
  for (const f of fates) counts[f.state]++;
  return counts;
}

// "3 linked, 1 partial, 1 refused", leaving out the states no record is in.
export const countsText = (counts) => STATES.filter((s) => counts[s]).map((s) => `${counts[s]} ${s}`).join(', ');

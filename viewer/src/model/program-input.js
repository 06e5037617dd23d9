// Turns the graph as shown back into what a person types into the program:
// the vertex count, the reply to "directed?", one triple per record oldest
// first, and the negative triple that ends the run. Fed to the program
// (edge-weighted-graph < graph.txt), it prints the same link again.
// Pure: the download is view/program-input.js.
import { cut } from './link.js';

const INT_MIN = -2147483648;
const INT_MAX = 2147483647;
const isInt = (x) => Number.isInteger(x) && x >= INT_MIN && x <= INT_MAX;

// The program reads integer weights only. A weight it printed in exponent
// form (1.23457e+06) is the value of some integer (1234570) that it prints
// the same way; a fractional one, or one beyond an int, it cannot have printed.
function whyNot(record) {
  if (record.a < 0 || record.b < 0) {
    return `record #${record.i} (${record.a},${record.b}) has a negative vertex id, which ends the program's run`;
  }
  if (!isInt(record.a) || !isInt(record.b)) {
    return `record #${record.i} has a vertex id beyond what the program reads (an int)`;
  }
  const w = Number(record.w), weight = `record #${record.i} has weight ${cut(record.w, 40)}`;
  if (Number.isFinite(w) && !Number.isInteger(w)) return `${weight}, and the program reads whole numbers only`;
  if (!isInt(w)) return `${weight}, beyond what the program reads (an int)`;
  return null;
}

// Returns { text } for the first `step` records, or { reason } when the
// program cannot rebuild them. With ended false the text stops before the
// negative triple, so the program, fed it, waits for the next record.
export function programInput({ directed, count, records }, step = records.length, ended = true) {
  const typed = records.slice(0, step);
  for (const record of typed) {
    const reason = whyNot(record);
    if (reason) return { reason: `Cannot be typed into the program: ${reason}.` };
  }
  const lines = [String(count), directed ? 'y' : 'n'];
  for (const r of typed) lines.push(`${r.a} ${r.b} ${Number(r.w)}`);
  if (ended) lines.push('-1 -1 -1');
  return { text: `${lines.join('\n')}\n` };
}

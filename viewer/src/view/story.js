// The story of the shown step (#step-story): what the record added at it
// is and what became of it, in the model's words (model/story.js), then,
// for a graph typed into the console, what the program did with the input
// typed for that record, and at the step of its last record what it did
// with what was typed since. The records it names carry data-record, so
// hovering one highlights that record everywhere.
import { stepStory, typedStory, sinceStory } from '../model/story.js';
import { html } from './dom.js';

// reading: the console run's (model/reading.js) the graph came from, or
// null; latest: the step is the graph's last.
export function renderStory(store, el, reading = null, latest = false) {
  const parts = [html('span', { class: 'story-step' })];
  parts[0].append(...stepStory(store).map((p) =>
    (typeof p === 'string' ? p : html('span', { class: 'story-record', 'data-record': String(p.record) }, p.text))));
  const typed = typedStory(store, reading);
  if (typed.length) parts.push(told('story-typed', 'As typed:', typed));
  // (Only at the run's own last record: an earlier link of it, clicked, is another graph's end.)
  const since = latest && reading && reading.records === store.step ? sinceStory(reading) : [];
  if (since.length) parts.push(told('story-since', store.step ? `Since record #${store.step}:` : 'So far:', since));
  el.replaceChildren(...parts);
}

// A line of the story with its lead words set apart.
function told(cls, lead, sentences) {
  const line = html('span', { class: cls });
  line.append(html('span', { class: 'story-lead' }, lead), ` ${sentences.join(' ')}`);
  return line;
}

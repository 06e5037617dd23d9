// The story of the shown step (#step-story): what the record added at it
// is and what became of it, in the model's words (model/story.js). The
// records it names carry data-record, so hovering one highlights that
// record everywhere.
import { stepStory } from '../model/story.js';
import { html } from './dom.js';

export function renderStory(store, el) {
  el.replaceChildren(...stepStory(store).map((p) =>
    (typeof p === 'string' ? p : html('span', { class: 'story-record', 'data-record': String(p.record) }, p.text))));
}

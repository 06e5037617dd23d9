// The message line under the paste box: what is wrong with a link, or that
// a typed one is not complete yet. Long texts are cut, whole on hover.
import { cut } from '../model/link.js';
import { $ } from './dom.js';

export const MESSAGE_MAX = 300;      // longer messages are cut, with the whole text on hover

// kind is 'pending' (a status), 'info' or 'error' (alerts).
export function say(kind, text, full = text) {
  const msg = $('message');
  msg.setAttribute('role', kind === 'pending' ? 'status' : 'alert');
  msg.dataset.kind = kind;
  const shortText = cut(text, MESSAGE_MAX);
  if (msg.hidden || msg.textContent !== shortText) msg.textContent = shortText;   // the same alert is not announced again
  if (full !== shortText) msg.title = full; else msg.removeAttribute('title');
  msg.hidden = false;
}

export function quiet() {
  const msg = $('message');
  msg.hidden = true;
  msg.textContent = '';
  msg.removeAttribute('title');
}

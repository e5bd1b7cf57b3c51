// A document file of at least `bytes` bytes in the .qvplan form: a central topic with eight branches filled
// level by level, every topic carrying a note long enough to reach the size. Deterministic for a given title.
import { mapDocument } from '../../shell/tests/e2e/driver.mjs';

const SIZE_TOPICS = 10000;

function note(i, length) {
  const words = ['plan', 'review', 'budget', 'launch', 'risk', 'owner', 'draft', 'notes', 'scope', 'later'];
  let out = '';
  for (let k = 0; out.length < length; k++) out += words[(i * 7 + k) % words.length] + ' ';
  return out.slice(0, length);
}

export function bigDocument(title, bytes) {
  const make = (id, parentId, text, extra = {}) => ({
    id,
    parentId,
    text,
    children: [],
    ...extra,
    meta: { createdAt: 1, updatedAt: 1 },
  });
  const build = (noteLength) => {
    const root = make('n_root000000', null, title);
    const nodes = { [root.id]: root };
    const queue = [];
    for (let b = 0; b < 8; b++) {
      const branch = make(`n_b${String(b).padStart(9, '0')}`, root.id, `Branch ${b + 1}`, {
        side: b < 4 ? 'right' : 'left',
      });
      nodes[branch.id] = branch;
      root.children.push(branch.id);
      queue.push(branch.id);
    }
    let head = 0;
    for (let i = 0, count = 9; count < SIZE_TOPICS; i++, count++) {
      const parent = nodes[queue[head]];
      if (parent.children.length >= 2 + (i % 3)) head++;
      const id = `n_${String(i).padStart(10, '0')}`;
      nodes[id] = make(id, nodes[queue[head]].id, `Topic ${i}`, { note: note(i, noteLength) });
      nodes[queue[head]].children.push(id);
      queue.push(id);
    }
    const id = `doc_bench${title
      .replace(/[^A-Za-z0-9]/g, '')
      .padEnd(11, '0')
      .slice(0, 11)}`;
    const doc = mapDocument({ id, title, rootId: root.id, nodes });
    return JSON.stringify(doc, null, 2);
  };
  const probe = build(0);
  const perTopic = Math.ceil((bytes - Buffer.byteLength(probe)) / (SIZE_TOPICS - 9));
  return build(Math.max(0, perTopic));
}

// Chinese typed through a real input method (IBus with its pinyin engine) in the desktop program: the
// daemon runs on this test's own D-Bus session, and only the program is told to use it. The engine shows
// its first candidate in the field, underlined, while the letters are typed; space picks it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Shell, waitFor, windowOrigin, xdotool } from './driver.mjs';

let daemon;
let shell;
let main;
let origin;

// The daemon keeps its address and the engine's files in folders of its own.
const ibusHome = mkdtempSync(join(tmpdir(), 'sorvia-ibus-'));
const ibusEnv = {
  ...process.env,
  XDG_CONFIG_HOME: join(ibusHome, 'config'),
  XDG_CACHE_HOME: join(ibusHome, 'cache'),
};
const ibus = (...args) =>
  execFileSync('ibus', args, { env: ibusEnv, encoding: 'utf8', stdio: 'pipe' }).trim();

before(async () => {
  daemon = spawn('ibus-daemon', ['--replace', '--panel=disable', '--emoji-extension=disable'], {
    env: ibusEnv,
    stdio: 'ignore',
  });
  const address = await waitFor('the input method daemon', () => {
    try {
      const value = ibus('address');
      return value.startsWith('unix:') ? value : null;
    } catch {
      return null;
    }
  });
  shell = await new Shell({ env: { GTK_IM_MODULE: 'ibus', IBUS_ADDRESS: address } }).start();
  main = await shell.mainWindow();
  await waitFor('the outline rows', () =>
    shell.exec("return document.querySelectorAll('.qv-outline__row').length > 40"),
  );
  // The window has the keyboard once the pointer is over it (no window manager under Xvfb).
  xdotool('mousemove', '--window', main, '600', '400');
  xdotool('windowfocus', '--sync', main);
  origin = windowOrigin(main);
  // The tool reports a failure while the engine is still starting; the choice holds once it is up.
  try {
    ibus('engine', 'libpinyin');
  } catch {
    // checked below
  }
  await waitFor('the pinyin engine', () => {
    try {
      return ibus('engine') === 'libpinyin';
    } catch {
      return false;
    }
  });
  await sleep(500);
});

after(async () => {
  await shell?.stop();
  daemon?.kill();
});

// A real click at a point of the element (fractions of its box), in screen pixels.
async function click(selector, fx = 0.5, fy = 0.5, times = 1) {
  await waitFor(selector, () => shell.exec('return document.querySelector(arguments[0]) !== null', selector));
  const point = await shell.exec(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return [box.x + box.width * arguments[1], box.y + box.height * arguments[2], window.devicePixelRatio];`,
    selector,
    fx,
    fy,
  );
  const x = Math.round(origin.x + point[0] * point[2]);
  const y = Math.round(origin.y + point[1] * point[2]);
  xdotool('mousemove', '--sync', String(x), String(y));
  await sleep(100);
  xdotool('click', '--repeat', String(times), '--delay', '80', '1');
  await sleep(300);
}

// Letters at the pace of a person typing, each through the input method.
async function type(letters) {
  for (const letter of letters) {
    xdotool('key', letter);
    await sleep(150);
  }
  await sleep(300);
}

const rowOf = (n) => `.qv-outline__row:nth-child(${n})`;

// The topic of the outline's nth row: its id, stored text and note as the canvas shows them.
function topicOfRow(n) {
  return shell.exec(
    `const id = document.querySelector(arguments[0]).getAttribute('data-row-id');
     const box = document.querySelector('.qv-node[data-node-id="' + id + '"]');
     return { id, text: box.querySelector('.qv-node__text').textContent,
       note: box.querySelector('.qv-node__note')?.title ?? null,
       link: box.querySelector('.qv-node__text a')?.getAttribute('href') ?? null };`,
    rowOf(n),
  );
}

// The name of the provider added last, as the settings store it.
function newestProviderName() {
  return shell.exec(`const stored = JSON.parse(localStorage.getItem('qv_plan:ai:v1') ?? 'null');
    return { name: stored?.providers?.at(-1)?.label ?? null };`);
}

async function openInspector() {
  const shown = await shell.exec(
    `return document.querySelector('[aria-label="Node properties"]').classList.contains('is-active')`,
  );
  if (!shown) await click('[aria-label="Node properties"]');
}

// Opens the topic's own field; a loaded machine may take the double click for two clicks, so it is given again.
async function editTopic(id) {
  const box = `.qv-node[data-node-id="${id}"]`;
  const editing = () =>
    shell.exec(`return document.querySelector(arguments[0] + ' [contenteditable="true"]') !== null`, box);
  for (let attempt = 0; attempt < 3 && !(await editing()); attempt++) {
    await click(`${box} .qv-node__text`, 0.5, 0.5, 2);
  }
  assert.ok(await editing(), "the topic's field is open");
}

// Picks the row's topic in the outline, then opens its field with the key.
const fromRow = (key) => async (_id, row) => {
  await click(rowOf(row));
  xdotool('key', key);
  await sleep(500);
};

// Each row: where the letters go, how the field is left, and what is stored then.
const cases = [
  {
    name: 'the note popover: a shown composition is saved by "Done"',
    row: 3,
    open: fromRow('ctrl+shift+m'),
    letters: 'beizhu',
    leave: () => click('.qv-note-popover .qv-btn-ghost'),
    expect: (before) => ({ ...before, note: '备注' }),
  },
  {
    name: 'the note popover: Escape cancels the composition and "Done" then saves nothing',
    row: 4,
    open: fromRow('ctrl+shift+m'),
    letters: 'beizhu',
    leave: async () => {
      xdotool('key', 'Escape');
      await sleep(300);
      await click('.qv-note-popover .qv-btn-ghost');
    },
    expect: (before) => before,
  },
  {
    name: "a topic's field: a shown composition is kept by a click on the canvas",
    row: 5,
    open: editTopic,
    letters: 'shijie',
    leave: () => click('.qv-viewport', 0.9, 0.85),
    expect: (before) => ({ ...before, text: '世界' }),
  },
  {
    name: "the outline's rename field: a shown composition is kept by a click on the canvas",
    row: 6,
    open: fromRow('F2'),
    letters: 'shijie',
    // The press on the canvas leaves the field open; the composition stays in it, and leaving stores it.
    leave: async () => {
      await click('.qv-viewport', 0.9, 0.85);
      assert.equal(await shell.exec("return document.querySelector('.qv-outline__edit').value"), '世界');
      await click(rowOf(2));
    },
    expect: (before) => ({ ...before, text: '世界' }),
  },
  {
    name: 'the link editor: a shown composition in the text field is inserted by "Insert"',
    row: 10,
    open: async (id) => {
      await editTopic(id);
      xdotool('key', 'ctrl+k');
      await waitFor('the link editor', () =>
        shell.exec("return document.querySelector('.qv-link-editor__input') !== null"),
      );
      await shell.exec(`const url = document.querySelector('.qv-link-editor__input');
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(url, 'https://example.org/');
        url.dispatchEvent(new Event('input', { bubbles: true }));`);
      xdotool('key', 'Tab');
      await sleep(200);
    },
    letters: 'shijie',
    leave: () => click('.qv-link-editor .qv-btn-primary'),
    expect: (before) => ({ ...before, text: '世界', link: 'https://example.org/' }),
  },
  {
    name: "the inspector's text field: a shown composition is kept by a click on the canvas",
    row: 8,
    open: async (_id, row) => {
      await openInspector();
      await click(rowOf(row));
      await click('.qv-inspector__textarea[rows="2"]');
      xdotool('key', 'End');
    },
    letters: 'shijie',
    leave: () => click('.qv-viewport', 0.9, 0.85),
    expect: (before) => ({ ...before, text: `${before.text}世界` }),
  },
  {
    name: "a tab's title field: a shown composition is kept by a click on the canvas",
    read: () =>
      shell.exec("return { title: document.querySelector('.qv-tab.is-active').getAttribute('title') }"),
    open: async () => {
      await click('.qv-tab.is-active', 0.3, 0.5, 2);
      await sleep(200);
    },
    letters: 'shijie',
    leave: async () => {
      await click('.qv-viewport', 0.9, 0.85);
      await click(rowOf(2));
    },
    expect: () => ({ title: '世界' }),
  },
  {
    name: "the assistant's settings: a shown composition in a provider's name is kept by a click on the endpoint field",
    read: newestProviderName,
    open: async () => {
      xdotool('key', 'ctrl+shift+i');
      await sleep(400);
      await click('.qv-ai-settings__add');
      await click('#qv-ai-name');
      xdotool('key', 'End');
    },
    letters: 'ceshi',
    leave: async () => {
      assert.deepEqual(await newestProviderName(), { name: 'New Provider' }, 'no step of it is stored');
      await click('#qv-ai-endpoint');
      assert.equal(
        await shell.exec("return document.querySelector('#qv-ai-name').value"),
        'New Provider测试',
      );
      xdotool('key', 'Escape');
    },
    expect: () => ({ name: 'New Provider测试' }),
  },
];

for (const c of cases) {
  test(c.name, async () => {
    const read = c.read ?? (() => topicOfRow(c.row));
    const before = await read();
    await c.open(before.id, c.row);
    await type(c.letters);
    await c.leave();
    await sleep(300);
    assert.deepEqual(await read(), c.expect(before));
  });
}

// The inspector writes as the user types, but not the steps of a composition: its text is stored once,
// at its end, and a cancelled one is no change at all.
test("the inspector's fields store a committed composition once and a cancelled one not at all", async () => {
  await openInspector();
  await click(rowOf(7));
  const before = await topicOfRow(7);
  await click('.qv-inspector__textarea[rows="2"]');
  xdotool('key', 'End');
  await type('shijie');
  assert.equal((await topicOfRow(7)).text, before.text, 'nothing is stored while composing');
  xdotool('key', 'space');
  await sleep(300);
  assert.equal((await topicOfRow(7)).text, `${before.text}世界`);

  await click('.qv-inspector__textarea[rows="6"]');
  await type('shijie');
  xdotool('key', 'Escape');
  await sleep(300);
  assert.equal((await topicOfRow(7)).note, null);
  // One undo takes back the whole committed composition; the cancelled note left nothing to undo.
  await click('[aria-label="Undo (Ctrl+Z)"]');
  await sleep(300);
  assert.deepEqual(await topicOfRow(7), before);
});

// Closing the window with unsaved tabs asks first; the web view's own context menu offers no reload.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  Shell,
  keys,
  startAnsweringRecovery,
  waitFor,
  windowWidth,
  windowsNamed,
  xdotool,
} from './driver.mjs';

const closer = process.env.SORVIA_CLOSE_WINDOW;
const shells = [];
after(() => Promise.all(shells.map((shell) => shell.stop())));

async function started(options) {
  const shell = new Shell(options);
  shells.push(shell);
  return shell.start();
}

// A close request to the main window alone, as its close button sends it.
const requestClose = (id) => execFileSync(closer, ['--id', id]);

// The program's questions are titled like its window but smaller.
const questions = () => windowsNamed('Sorvia').filter((id) => windowWidth(id) < 1280);

// Every mapped top-level window: a popup menu is one of them.
function viewableWindows() {
  const tree = execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8' });
  return [...tree.matchAll(/^\s+(0x[0-9a-f]+)/gm)]
    .map((m) => m[1])
    .filter((id) => {
      try {
        return /Map State: IsViewable/.test(execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' }));
      } catch {
        return false;
      }
    });
}

const tabState = (shell) =>
  shell.exec(
    "return [...document.querySelectorAll('.qv-tab')].map((t) => [t.getAttribute('title'), t.classList.contains('is-dirty')])",
  );

test('with two unsaved tabs a close request asks once: Cancel keeps everything, OK closes after the autosave', async () => {
  const shell = await started();
  const main = await shell.mainWindow();
  await shell.renameActiveTab('First plan');
  await shell.exec("document.querySelector('.qv-tabbar__new').click()");
  await waitFor('the second tab', async () => (await tabState(shell)).length === 2);
  await shell.renameActiveTab('Second plan');
  const before = await tabState(shell);
  assert.deepEqual(before, [
    ['First plan', true],
    ['Second plan', true],
  ]);

  requestClose(main);
  const [question] = await waitFor('the close question', () => (questions().length ? questions() : null));
  // A second request while the question is open neither asks again nor closes behind it.
  requestClose(main);
  await sleep(1000);
  assert.deepEqual(questions(), [question]);
  assert.equal(shell.exitCode(), null);

  await sleep(300);
  keys(question, 'Escape');
  await waitFor('the question to close', () => questions().length === 0);
  await sleep(500);
  assert.ok(windowsNamed('Sorvia').includes(main), 'the window is still shown');
  assert.equal(shell.exitCode(), null);
  assert.deepEqual(await tabState(shell), before);
  assert.equal(await shell.exec('return document.visibilityState'), 'visible');

  requestClose(main);
  const [again] = await waitFor('the close question again', () => (questions().length ? questions() : null));
  await sleep(300);
  keys(again, 'Return');
  const code = await waitFor('the process to end', () => {
    const c = shell.exitCode();
    return c === null ? null : { c };
  });
  assert.equal(code.c, 0);
  await shell.stop();

  // The page wrote its record on the way out: the next start offers the active tab's document.
  const next = await startAnsweringRecovery({ dataRoot: shell.dataRoot }, 'Return', shells);
  await waitFor('the recovered tab', async () => {
    const tabs = await tabState(next);
    return tabs.length === 1 && tabs[0][0] === 'Second plan';
  });
  await next.stop();
});

test('with no unsaved tab a close request closes at once, without a question', async () => {
  const shell = await started();
  const main = await shell.mainWindow();
  assert.ok((await tabState(shell)).every(([, dirty]) => !dirty));
  requestClose(main);
  await waitFor('the process to end', () => {
    assert.deepEqual(questions(), [], 'no question was shown');
    return shell.exitCode() !== null;
  });
  assert.equal(shell.exitCode(), 0);
  await shell.stop();
});

test('a right-click on the map opens no menu and leaves the page; a text field keeps its editing menu', async () => {
  const shell = await started();
  const main = await shell.mainWindow();
  const point = await shell.exec(
    `window.__e2eStillHere = true;
     const box = document.querySelector('.qv-viewport').getBoundingClientRect();
     return [Math.round(box.left + 20), Math.round(box.bottom - 20)];`,
  );
  const shown = viewableWindows();
  xdotool('mousemove', '--window', main, String(point[0]), String(point[1]));
  xdotool('click', '3');
  await sleep(1500);
  assert.deepEqual(viewableWindows(), shown, 'no popup was mapped');
  assert.equal(await shell.exec('return window.__e2eStillHere === true'), true);

  // The tab's title field: its menu holds the editing items, so it opens.
  const field = await shell.exec(
    `document.querySelector('.qv-tab.is-active').dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
     const box = document.querySelector('.qv-tab__edit').getBoundingClientRect();
     return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];`,
  );
  xdotool('mousemove', '--window', main, String(field[0]), String(field[1]));
  xdotool('click', '3');
  await waitFor('the text field menu', () => viewableWindows().some((id) => !shown.includes(id)));
  xdotool('key', 'Escape');
  await shell.stop();
});

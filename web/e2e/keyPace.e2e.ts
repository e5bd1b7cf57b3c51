// The same keys give the same map however fast they come: each sequence is typed with real key events
// 30 ms apart, again so with the page's CPU slowed six times, and 450 ms apart; the saved maps must agree.
import { readFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { topic } from './editorPage';
import { editorSession } from './session';

const session = editorSession();

type Step = string | { type: string } | { hold: string; repeats: number };

interface Sequence {
  name: string;
  /** The topic clicked before the keys start. */
  select: string;
  steps: Step[];
}

const LOOP: Step[] = ['Enter', { type: 'one' }, 'Enter', 'Tab', { type: 'two' }, 'Enter', 'Delete'];

const SEQUENCES: Sequence[] = [
  { name: 'Delete, then Ctrl+Z', select: 'Product Strategy', steps: ['Delete', 'Control+z'] },
  {
    name: 'Delete, then Enter and a name',
    select: 'Product Strategy',
    steps: ['Delete', 'Enter', { type: 'after delete' }, 'Enter'],
  },
  {
    name: 'Delete, then an arrow, F2, Ctrl+A and a name',
    select: 'User Research',
    steps: ['Delete', 'ArrowUp', 'F2', 'Control+a', { type: 'renamed' }, 'Enter'],
  },
  {
    name: 'Ctrl+. then Tab and a name',
    select: 'Product Planning',
    steps: ['Control+.', 'Tab', { type: 'new words' }, 'Enter'],
  },
  { name: 'Ctrl+. twice', select: 'Product Planning', steps: ['Control+.', 'Control+.'] },
  { name: 'Ctrl+. then Ctrl+Z', select: 'Product Planning', steps: ['Control+.', 'Control+z'] },
  { name: 'two presses of Delete', select: 'Product Strategy', steps: ['Delete', 'Delete'] },
  { name: 'a held Delete', select: 'Product Strategy', steps: [{ hold: 'Delete', repeats: 4 }] },
  { name: 'a loop of adding and deleting', select: 'Product Strategy', steps: [...LOOP, ...LOOP, ...LOOP] },
];

async function typeSteps(page: Page, steps: Step[], gapMs: number) {
  const gap = () => page.waitForTimeout(gapMs);
  for (const step of steps) {
    if (typeof step === 'string') {
      await page.keyboard.press(step);
      await gap();
    } else if ('type' in step) {
      for (const char of step.type) {
        await page.keyboard.press(char);
        await gap();
      }
    } else {
      // The key's own repeats: key-downs of a key already down.
      for (let i = 0; i < step.repeats; i++) {
        await page.keyboard.down(step.hold);
        await gap();
      }
      await page.keyboard.up(step.hold);
      await gap();
    }
  }
}

interface SavedNode {
  text?: string;
  children?: string[];
  collapsed?: boolean;
  parentId: string | null;
}

/** The saved map as an indented outline of its texts, every topic with its collapsed mark. */
async function savedOutline(page: Page): Promise<string[]> {
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
  const doc = JSON.parse(await readFile((await download.path()) ?? '', 'utf8')) as {
    rootId: string;
    nodes: Record<string, SavedNode>;
  };
  const lines: string[] = [];
  const walk = (id: string, depth: number) => {
    const node = doc.nodes[id];
    lines.push(`${'  '.repeat(depth)}${node.text ?? ''}${node.collapsed ? ' [+]' : ''}`);
    for (const child of node.children ?? []) walk(child, depth + 1);
  };
  walk(doc.rootId, 0);
  for (const [id, node] of Object.entries(doc.nodes))
    if (id !== doc.rootId && node.parentId === null) walk(id, 0);
  return lines;
}

async function mapAfter(sequence: Sequence, gapMs: number, cpuSlowdown = 1): Promise<string[]> {
  const { page, context, consoleErrors } = await session.start({ reducedMotion: 'no-preference' });
  await topic(page, sequence.select).click();
  if (cpuSlowdown > 1) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  }
  await typeSteps(page, sequence.steps, gapMs);
  // Whatever field is still open ends with Escape, which keeps its text; then the page comes to rest.
  await page.keyboard.press('Escape');
  await page.waitForTimeout(600);
  const outline = await savedOutline(page);
  await context.close();
  expect(consoleErrors).toEqual([]);
  return outline;
}

describe('the pace of keys', () => {
  it.each(SEQUENCES)('$name gives the same map fast, fast on a slow CPU, and slow', async (sequence) => {
    const slow = await mapAfter(sequence, 450);
    expect(await mapAfter(sequence, 30)).toEqual(slow);
    expect(await mapAfter(sequence, 30, 6)).toEqual(slow);
  });
});

// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore } from '../../model/store';
import { docFrom } from '../../model/testing/fixtures';
import { createOpenAiCompatibleClient } from '../client/compatibleClient';
import { startAiTestServer, type AiTestServer } from '../testing/aiTestServer';
import { streamOf } from '../testing/aiScenarios';
import { assistPrompt, modeAvailable, runAssist, type AssistMode, type AssistStatus } from './runAssist';

let server: AiTestServer;

beforeAll(async () => {
  setLocale('en');
  server = await startAiTestServer({
    scenarios: {
      list: streamOf(['["甲", ', '"乙", ', '"丙"]']),
      blank: streamOf(['  ', '\n ']),
      'quotes-only': streamOf(['"', '"']),
      quoted: streamOf(['"一句', '话总结"']),
      // The key arrives split over two pieces, as a service may echo it.
      'echo-key': streamOf(['["echo sk-se', 'cret-1", ', '"ok"]']),
      'test-words': streamOf(['["Unit testing", "Load tests"]']),
    },
  });
});
afterAll(() => server.close());

function setUp(
  scenario: string,
  mode: AssistMode,
  options: { signal?: AbortSignal; instruction?: string; apiKey?: string } = {},
) {
  const store = createDocStore(docFrom({ R: ['A', 'B'], A: ['A1'] }));
  const statuses: AssistStatus[] = [];
  const staggered: string[][] = [];
  const doc = store.getState().doc;
  const prompt = assistPrompt(mode, doc, 'A', { instruction: options.instruction ?? 'go', style: 'concise' });
  const run = () =>
    runAssist({
      mode,
      targetId: 'A',
      prompt: prompt!,
      model: '',
      client: createOpenAiCompatibleClient({
        id: 'p',
        label: 'p',
        endpoint: server.endpoint(scenario),
        apiKey: options.apiKey ?? 'k',
      }),
      signal: options.signal ?? new AbortController().signal,
      onStatus: (s) => statuses.push(s),
      aiAddChildren: (id, texts) => store.getState().aiAddChildren(id, texts),
      aiRenameNode: (id, text) => store.getState().aiRenameNode(id, text),
      activeDoc: () => store.getState().doc,
      onAdded: (ids) => staggered.push([...ids]),
    });
  return { store, statuses, staggered, run };
}

describe('a run of the assistant', () => {
  it('streams into the status, then adds the topics in one undoable step and announces them', async () => {
    const { store, statuses, staggered, run } = setUp('list', 'expand');
    await run();
    expect(statuses.map((s) => s.kind)).toEqual(['running', 'running', 'running', 'running', 'done']);
    expect(statuses[2].text).toBe('["甲", "乙", ');
    expect(statuses.at(-1)?.text).toBe('Added 3 child nodes');
    const { doc, history, selectedIds } = store.getState();
    const added = doc.nodes.A.children.slice(1);
    expect(added.map((id) => doc.nodes[id].text)).toEqual(['甲', '乙', '丙']);
    expect(staggered).toEqual([added]);
    expect([...selectedIds]).toEqual(added);
    expect(history.undo).toHaveLength(1);
    store.getState().undo();
    expect(store.getState().doc.nodes.A.children).toEqual(['A1']);
    expect(JSON.parse(server.requests.at(-1)!.body)).toMatchObject({
      temperature: 0.7,
      stream: true,
      model: 'gpt-4o-mini',
    });
  });

  it.each<[string, string, AssistMode, string]>([
    ['a reply without topics', 'blank', 'generate', 'Could not parse valid nodes'],
    ['an empty summary', 'quotes-only', 'summarize', 'Summary result is empty'],
    ['an empty rewrite', 'blank', 'rewrite', 'Rewrite result is empty'],
    [
      'a failing service whose text says "aborted"',
      'status-502-aborted',
      'expand',
      'HTTP 502: upstream aborted',
    ],
  ])('%s is an error and changes nothing', async (_, scenario, mode, text) => {
    const { store, statuses, run } = setUp(scenario, mode);
    const before = store.getState().doc;
    await run();
    expect(statuses.at(-1)).toEqual({ kind: 'error', text });
    expect(store.getState().doc).toBe(before);
  });

  it('shows and adds an echoed key only masked', async () => {
    const { store, statuses, run } = setUp('echo-key', 'expand', { apiKey: 'sk-secret-1' });
    await run();
    expect(statuses.at(-1)?.kind).toBe('done');
    expect(statuses.some((s) => s.text.includes('sk-secret-1'))).toBe(false);
    expect(statuses.some((s) => s.text.includes('echo ***'))).toBe(true);
    const { doc } = store.getState();
    expect(doc.nodes.A.children.slice(1).map((id) => doc.nodes[id].text)).toEqual(['echo ***', 'ok']);
  });

  it("leaves the reply's words whole where the key is a word as short as a local server's stand-in", async () => {
    const { store, run } = setUp('test-words', 'expand', { apiKey: 'test' });
    await run();
    const { doc } = store.getState();
    expect(doc.nodes.A.children.slice(1).map((id) => doc.nodes[id].text)).toEqual([
      'Unit testing',
      'Load tests',
    ]);
  });

  it('replaces the text with the reply stripped of its quotes', async () => {
    const { store, statuses, run } = setUp('quoted', 'summarize');
    await run();
    expect(store.getState().doc.nodes.A.text).toBe('一句话总结');
    expect(statuses.at(-1)).toEqual({ kind: 'done', text: 'Node text updated' });
    expect(store.getState().history.undo).toHaveLength(1);
  });

  it('does not claim a new text for a topic that left the document meanwhile', async () => {
    server.define('slow-quoted', { steps: [{ hold: true }, ...streamOf(['"new"']).steps] });
    const { store, statuses, run } = setUp('slow-quoted', 'rewrite');
    const running = run();
    await new Promise((wake) => setTimeout(wake, 30));
    store.getState().remove('A');
    server.release('slow-quoted');
    await running;
    expect(statuses.at(-1)).toEqual({
      kind: 'error',
      text: 'The node no longer exists; nothing was changed',
    });
    expect(store.getState().history.undo).toHaveLength(1);
  });

  it('reports 0 added topics when another tab is active as the reply ends', async () => {
    server.define('slow-list', { steps: [{ hold: true }, ...streamOf(['["x"]']).steps] });
    const { store, statuses, staggered, run } = setUp('slow-list', 'expand');
    const running = run();
    await new Promise((wake) => setTimeout(wake, 30));
    store.getState().newDoc();
    server.release('slow-list');
    await running;
    expect(statuses.at(-1)).toEqual({ kind: 'done', text: 'Added 0 child nodes' });
    expect(staggered).toEqual([[]]);
  });

  it.each([
    ['while the reply arrives', 'stream-hold', 60],
    ['before the reply', 'hold-head', 30],
  ])('cancelled %s: back to idle, nothing applied', async (_, scenario, after) => {
    const controller = new AbortController();
    const { store, statuses, run } = setUp(scenario, 'expand', { signal: controller.signal });
    const before = store.getState().doc;
    setTimeout(() => controller.abort(), after);
    await run();
    expect(statuses.at(-1)).toEqual({ kind: 'idle', text: '' });
    expect(store.getState().doc).toBe(before);
  });

  it('offers summarize only with children and rewrite only with text', () => {
    const doc = docFrom({ R: ['A', 'E'], A: ['A1', 'ghost'], E: ['ghost'] }, { E: { text: '' } });
    delete doc.nodes.ghost;
    expect(modeAvailable('summarize', doc, 'A')).toBe(true);
    expect(modeAvailable('summarize', doc, 'A1')).toBe(false);
    expect(modeAvailable('summarize', doc, 'E')).toBe(false);
    expect(modeAvailable('rewrite', doc, 'E')).toBe(false);
    expect(modeAvailable('expand', doc, 'E') && modeAvailable('generate', doc, 'E')).toBe(true);
    expect(assistPrompt('generate', doc, 'A', { instruction: '  ', style: 'formal' })).toBeNull();
  });
});

// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../../i18n';
import { createDocStore, type DocStore } from '../../model/store';
import { docFrom } from '../../model/testing/fixtures';
import { saveAiSettings } from '../settings/settingsStorage';
import type { AiProvider } from '../settings/aiSettings';
import { AI_STAGGER_EVENT } from '../prompts/staggerEvent';
import { startAiTestServer, type AiTestServer } from '../testing/aiTestServer';
import { streamOf } from '../testing/aiScenarios';
import { AiAssistantPopover } from './AiAssistantPopover';

const KEY = 'sk-popover-key-4411';
let server: AiTestServer;

beforeAll(async () => {
  setLocale('en');
  server = await startAiTestServer({
    scenarios: {
      three: streamOf(['["Alpha", ', '"Beta", ', '"Gamma"]']),
      one: streamOf(['["Only child"]']),
      long: streamOf(['x'.repeat(50), 'y'.repeat(50), '["z"]']),
      summary: streamOf(['"Short ', 'summary"']),
      markup: streamOf(['<img src=x onerror="window.__pwned=1">', '["<b>bold</b>"]']),
      // Held until the test lets the reply go on.
      held: {
        steps: [
          { send: 'data: {"choices":[{"delta":{"content":"[\\"Late\\""}}]}\n\n' },
          { hold: true },
          ...streamOf([', "Later"]']).steps,
        ],
      },
      second: { steps: [{ hold: true }, ...streamOf(['["Second"]']).steps] },
    },
  });
});
afterAll(() => server.close());

function useProvider(scenario: string, extra: Partial<AiProvider> = {}) {
  saveAiSettings({
    providers: [
      {
        id: 'p_1',
        label: 'Loop',
        kind: 'openai-compatible',
        endpoint: server.endpoint(scenario),
        apiKey: KEY,
        model: '',
        ...extra,
      },
    ],
    activeProviderId: 'p_1',
  });
}

interface Props {
  store: DocStore;
  open: boolean;
  onClose(): void;
  onOpenAiSettings(): void;
}

function Harness({ store, open, onClose, onOpenAiSettings }: Props) {
  const doc = store((s) => s.doc);
  const selectedIds = store((s) => s.selectedIds);
  const state = store.getState();
  return (
    <AiAssistantPopover
      open={open}
      onClose={onClose}
      onOpenAiSettings={onOpenAiSettings}
      doc={doc}
      selectedIds={selectedIds}
      actions={{
        aiAddChildren: state.aiAddChildren,
        aiRenameNode: state.aiRenameNode,
        activeDoc: () => store.getState().doc,
      }}
    />
  );
}

function mount(select = 'A') {
  const store = createDocStore(docFrom({ R: ['A', 'B', 'E'], A: ['A1', 'A2'] }, { E: { text: '' } }));
  store.getState().select(select);
  const onClose = vi.fn();
  const onOpenAiSettings = vi.fn();
  const view = render(<Harness store={store} open onClose={onClose} onOpenAiSettings={onOpenAiSettings} />);
  const reopen = (open: boolean) =>
    view.rerender(
      <Harness store={store} open={open} onClose={onClose} onOpenAiSettings={onOpenAiSettings} />,
    );
  return { store, onClose, onOpenAiSettings, reopen, ...view };
}

const action = (title: string) => screen.getByRole('button', { name: new RegExp(`^${title}`) });
const children = (store: DocStore, id = 'A') => store.getState().doc.nodes[id].children;
const texts = (store: DocStore, id = 'A') =>
  children(store, id).map((c) => store.getState().doc.nodes[c].text);

function pressEscape(): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
  act(() => void window.dispatchEvent(event));
  return event;
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  server.release();
});

describe('the assistant popover', () => {
  it('without a ready provider offers only the way to the settings', () => {
    saveAiSettings({ providers: [{ id: 'm', label: 'Mock', kind: 'mock' }], activeProviderId: 'm' });
    const { onClose, onOpenAiSettings } = mount();
    expect(screen.getByText('No AI Provider configured.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /^Expand/ })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Go to AI Settings' }));
    expect(onClose).toHaveBeenCalledBefore(onOpenAiSettings);
    expect(onOpenAiSettings).toHaveBeenCalledTimes(1);
  });

  it('names its topic and offers the four actions, summarize and rewrite only where they apply', () => {
    useProvider('three');
    mount('A');
    expect(screen.getByText('Node: A')).toBeTruthy();
    expect(
      ['Expand', 'Generate', 'Summarize', 'Rewrite'].map((n) => (action(n) as HTMLButtonElement).disabled),
    ).toEqual([false, false, false, false]);
    cleanup();
    mount('E');
    expect(screen.getByText('Node: (空)')).toBeTruthy();
    expect((action('Summarize') as HTMLButtonElement).disabled).toBe(true);
    expect((action('Rewrite') as HTMLButtonElement).disabled).toBe(true);
    expect((action('Expand') as HTMLButtonElement).disabled).toBe(false);
  });

  it('expands: requesting, then the growing reply, then the topics added in one step, faded in', async () => {
    useProvider('long');
    const staggered: unknown[] = [];
    const listen = (event: Event) => staggered.push((event as CustomEvent).detail);
    window.addEventListener(AI_STAGGER_EVENT, listen);
    const { store } = mount();
    fireEvent.click(action('Expand'));
    expect(screen.queryByRole('button', { name: /^Summarize/ })).toBeNull();
    expect(screen.getByRole('status').textContent).toBe('Requesting…');
    await screen.findByText(`Generating… ${'x'.repeat(50)}${'y'.repeat(10)}`);
    await screen.findByText('✓ Added 1 child nodes');
    expect(texts(store)).toEqual(['A1', 'A2', 'z']);
    expect(store.getState().history.undo).toHaveLength(1);
    expect(staggered).toEqual([{ ids: [children(store)[2]] }]);
    window.removeEventListener(AI_STAGGER_EVENT, listen);
  });

  it('Escape while the reply streams adds nothing, drops the connection and only closes', async () => {
    useProvider('held');
    const later = vi.fn();
    window.addEventListener('keydown', later);
    const { store, onClose } = mount();
    fireEvent.click(action('Expand'));
    await screen.findByText(/Generating…/);
    const event = pressEscape();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(event.defaultPrevented).toBe(true);
    expect(later).not.toHaveBeenCalled();
    expect(await server.requests.at(-1)?.closed).toBe(true);
    await new Promise((wake) => setTimeout(wake, 30));
    expect(texts(store)).toEqual(['A1', 'A2']);
    window.removeEventListener('keydown', later);
  });

  it('the close button while the reply streams closes; the topics still arrive', async () => {
    useProvider('held');
    const { store, onClose } = mount();
    fireEvent.click(action('Expand'));
    await screen.findByText(/Generating…/);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    server.release('held');
    await waitFor(() => expect(texts(store)).toEqual(['A1', 'A2', 'Late', 'Later']));
  });

  it('generates from an instruction: focus, Enter, and the one new topic named afterwards', async () => {
    useProvider('one');
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { store } = mount();
    fireEvent.click(action('Generate'));
    const field = screen.getByPlaceholderText('e.g. List five risks of this plan') as HTMLInputElement;
    const run = screen.getByRole('button', { name: 'Generate' }) as HTMLButtonElement;
    expect(run.disabled).toBe(true);
    act(() => void vi.advanceTimersByTime(50));
    expect(document.activeElement).toBe(field);
    vi.useRealTimers();
    fireEvent.change(field, { target: { value: '  one more  ' } });
    const later = vi.fn();
    window.addEventListener('keydown', later);
    const enter = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
    act(() => void field.dispatchEvent(enter));
    expect(enter.defaultPrevented).toBe(true);
    expect(later).not.toHaveBeenCalled();
    window.removeEventListener('keydown', later);
    await screen.findByText('✓ Added 1 child nodes');
    const added = children(store)[2];
    expect([...store.getState().selectedIds]).toEqual([added]);
    expect(screen.getByText('Node: Only child')).toBeTruthy();
    expect(JSON.parse(server.requests.at(-1)!.body).messages[1].content).toContain('用户指令：one more\n');
  });

  it('ignores Enter while an input method composes', () => {
    useProvider('one');
    mount();
    fireEvent.click(action('Generate'));
    const field = screen.getByPlaceholderText('e.g. List five risks of this plan');
    fireEvent.change(field, { target: { value: '方案' } });
    const count = server.requests.length;
    fireEvent.keyDown(field, { key: 'Enter', isComposing: true });
    fireEvent.keyDown(field, { key: 'Enter', keyCode: 229 });
    expect(server.requests.length).toBe(count);
  });

  it('summarizes into the topic text, without the quotes; Done closes', async () => {
    useProvider('summary');
    const { store, onClose } = mount();
    fireEvent.click(action('Summarize'));
    await screen.findByText('✓ Node text updated');
    expect(store.getState().doc.nodes.A.text).toBe('Short summary');
    fireEvent.click(screen.getByRole('button', { name: 'Done' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('rewrites in the chosen style, which a new opening keeps while mode and status start over', async () => {
    useProvider('summary');
    const { reopen } = mount();
    fireEvent.click(action('Rewrite'));
    expect(screen.getByText('Original: A')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Casual' }));
    fireEvent.click(screen.getByRole('button', { name: 'Rewrite' }));
    await screen.findByText('✓ Node text rewritten');
    expect(JSON.parse(server.requests.at(-1)!.body).messages[1].content).toContain('更口语化');
    reopen(false);
    reopen(true);
    expect(screen.queryByRole('status')).toBeNull();
    fireEvent.click(action('Rewrite'));
    expect(screen.getByRole('button', { name: 'Casual' }).className).toBe('is-active');
  });

  it('of two runs under way, Escape cancels the later only; the earlier still applies', async () => {
    useProvider('held');
    const { store, reopen } = mount();
    fireEvent.click(action('Expand'));
    await screen.findByText(/Generating…/);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    reopen(false);
    useProvider('second');
    reopen(true);
    fireEvent.click(action('Expand'));
    await waitFor(() => expect(server.requests.at(-1)?.scenario).toBe('second'));
    pressEscape();
    expect(await server.requests.at(-1)?.closed).toBe(true);
    server.release('held');
    await waitFor(() => expect(texts(store)).toEqual(['A1', 'A2', 'Late', 'Later']));
  });

  it('keeps showing its topic after several were added and selected, and Escape still closes it', async () => {
    useProvider('three');
    const { store, onClose } = mount();
    fireEvent.click(action('Expand'));
    await screen.findByText('✓ Added 3 child nodes');
    expect(store.getState().selectedIds.size).toBe(3);
    expect(screen.getByText('Node: A')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Done' })).toBeTruthy();
    pressEscape();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('draws the reply as text: markup in it is never made into elements', async () => {
    useProvider('markup');
    const { container, store } = mount();
    fireEvent.click(action('Expand'));
    await screen.findByText('✓ Added 1 child nodes');
    expect(container.querySelector('img, b')).toBeNull();
    expect((window as { __pwned?: number }).__pwned).toBeUndefined();
    expect(texts(store).at(-1)).toBe('<b>bold</b>');
  });

  it('shows a failure with its message, the key of an echoing service hidden', async () => {
    useProvider('echo-key');
    const { container } = mount();
    fireEvent.click(action('Expand'));
    await screen.findByText(/^✗ Auth failed \(401\)/);
    expect(container.innerHTML).not.toContain(KEY);
    expect(container.textContent).toContain('***');
  });

  it('draws nothing while closed, and nothing without one topic, yet stays ready to close', () => {
    useProvider('three');
    const { reopen, onClose } = mount('A');
    reopen(false);
    expect(screen.queryByRole('dialog')).toBeNull();
    cleanup();
    const store = createDocStore(docFrom({ R: ['A'] }));
    store.getState().selectMany(['R', 'A']);
    render(<Harness store={store} open onClose={onClose} onOpenAiSettings={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
    pressEscape();
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { enMessages, setLocale } from '../../i18n';
import { AI_SETTINGS_KEY, loadAiSettings, saveAiSettings } from '../settings/settingsStorage';
import { secretWritesSettled } from '../settings/secretVault';
import type { AiProvider, AiSettings } from '../settings/aiSettings';
import { startAiTestServer, type AiTestServer } from '../testing/aiTestServer';
import { AiSettingsModal } from './AiSettingsModal';

const KEY = 'sk-dialog-key-90210';
let server: AiTestServer;

beforeAll(async () => {
  setLocale('en');
  server = await startAiTestServer({
    scenarios: {
      slow: {
        steps: [{ hold: true }, { send: JSON.stringify({ choices: [{ message: { content: 'late' } }] }) }],
        contentType: 'application/json',
      },
    },
  });
});
afterAll(() => server.close());
beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  server.release();
});

const compatible = (id: string, extra: Partial<AiProvider> = {}): AiProvider => ({
  id,
  label: `Name ${id}`,
  kind: 'openai-compatible',
  endpoint: server.endpoint('plain'),
  apiKey: KEY,
  model: 'm1',
  ...extra,
});

function open(settings?: AiSettings, confirm: (message: string) => boolean = () => true) {
  if (settings) saveAiSettings(settings);
  const onClose = vi.fn();
  const view = render(<AiSettingsModal open onClose={onClose} confirm={confirm} />);
  return { onClose, ...view };
}

const stored = () => JSON.parse(localStorage.getItem(AI_SETTINGS_KEY) ?? 'null') as AiSettings | null;
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.change(field(label), { target: { value } });
const items = () => [...document.querySelectorAll('.qv-ai-settings__item')];
const result = () => document.querySelector('.qv-ai-form__test-result')?.textContent ?? null;
const test = () => fireEvent.click(screen.getByRole('button', { name: 'Test Connection' }));

describe('the AI settings dialog', () => {
  it('starts with the welcome panel and an unready badge; adding opens the new provider, active', () => {
    open();
    expect(screen.getByText('Not configured').className).toContain('is-pending');
    expect(screen.getByText('No providers yet')).toBeTruthy();
    expect(
      [...document.querySelectorAll('.qv-ai-settings__examples code')].map((c) => c.textContent),
    ).toHaveLength(4);
    fireEvent.click(screen.getByRole('button', { name: '+ Add' }));
    expect(stored()?.providers).toHaveLength(1);
    expect(stored()?.activeProviderId).toBe(stored()?.providers[0].id);
    expect(field('Name').value).toBe('New Provider');
    expect(field('Endpoint').value).toBe('https://api.openai.com');
    expect(items()[0].className).toContain('is-editing');
    expect(items()[0].className).toContain('is-active');
    expect(screen.getByText('Active')).toBeTruthy();
    type('API Key', KEY);
    expect(screen.getByText('Ready').className).toContain('is-ready');
    expect(localStorage.getItem(AI_SETTINGS_KEY)).not.toContain(KEY);
    expect(loadAiSettings().providers[0].apiKey).toBe(KEY);
  });

  it('saves every keystroke and clears a shown result; an emptied name never reaches storage', async () => {
    open({ providers: [compatible('p_1')], activeProviderId: 'p_1' });
    test();
    await screen.findByText(/^✓ /);
    type('Model', 'm12');
    expect(stored()?.providers[0].model).toBe('m12');
    expect(result()).toBeNull();
    type('Name', '');
    expect(field('Name').value).toBe('');
    expect(stored()?.providers[0].label).toBe('Name p_1');
    type('Endpoint', 'https://e.example');
    expect(stored()?.providers[0]).toMatchObject({ label: 'Name p_1', endpoint: 'https://e.example' });
    expect(field('Name').value).toBe('');
    type('Name', 'Renamed');
    expect(stored()?.providers[0].label).toBe('Renamed');
    expect(within(items()[0] as HTMLElement).getByText('Renamed')).toBeTruthy();
  });

  it('asks before removing; the first remaining provider then opens', () => {
    const confirm = vi.fn(() => false);
    open(
      { providers: [compatible('p_1'), compatible('p_2'), compatible('p_3')], activeProviderId: 'p_2' },
      confirm,
    );
    expect(field('Name').value).toBe('Name p_2');
    const remove = () =>
      fireEvent.click(within(items()[1] as HTMLElement).getByRole('button', { name: 'Delete' }));
    remove();
    expect(confirm).toHaveBeenCalledWith('Delete this provider configuration? This cannot be undone.');
    expect(stored()?.providers).toHaveLength(3);
    confirm.mockReturnValue(true);
    remove();
    expect(stored()?.providers.map((p) => p.id)).toEqual(['p_1', 'p_3']);
    expect(stored()?.activeProviderId).toBe('p_1');
    expect(field('Name').value).toBe('Name p_1');
  });

  it('opens a provider from the list, and makes it the active one', () => {
    open({ providers: [compatible('p_1'), compatible('p_2', { model: '' })], activeProviderId: 'p_1' });
    fireEvent.click(within(items()[1] as HTMLElement).getByText('Name p_2'));
    expect(field('Name').value).toBe('Name p_2');
    expect(within(items()[0] as HTMLElement).getByText('OpenAI-compatible · m1')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Set as Active' }));
    expect(stored()?.activeProviderId).toBe('p_2');
  });

  it.each<[string, Partial<AiProvider>, Partial<AiProvider>]>([
    [
      'without endpoint or model',
      { endpoint: undefined, model: undefined },
      { endpoint: 'https://api.openai.com', model: 'gpt-4o-mini' },
    ],
    [
      'without endpoint, with a model',
      { endpoint: '', model: 'keep' },
      { endpoint: 'https://api.openai.com', model: 'keep' },
    ],
    ['with an endpoint', { endpoint: 'https://mine', model: undefined }, { endpoint: 'https://mine' }],
  ])('switching a mock provider %s to compatible', (_, before, after) => {
    open({ providers: [compatible('p_1', { kind: 'mock', ...before })], activeProviderId: 'p_1' });
    expect(screen.getByText('Mock mode replies with a fixed text and sends nothing.')).toBeTruthy();
    expect(screen.queryByLabelText('API Key')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'OpenAI-compatible' }));
    const saved = stored()!.providers[0];
    expect(saved).toMatchObject({ kind: 'openai-compatible', ...after });
    if (!('model' in after)) expect(saved.model).toBeUndefined();
  });

  it('a pasted endpoint picks the model of its service when there is none yet', () => {
    open({ providers: [compatible('p_1', { model: '' })], activeProviderId: 'p_1' });
    type('Endpoint', 'https://api.deepseek.com');
    expect(stored()?.providers[0].model).toBe('deepseek-v4-flash');
    type('Endpoint', 'https://api.moonshot.cn');
    expect(stored()?.providers[0].model).toBe('deepseek-v4-flash');
  });

  const mockStart = enMessages['ai.core.mockReply'].slice(0, 80);
  it.each<[string, string, Partial<AiProvider>, string]>([
    ['success with the token count', 'plain', {}, '✓ Connected · Response: Hello, 世界 · 5 tokens'],
    ['no usage, no token count', 'plain-no-usage', {}, '✓ Connected · Response: OK'],
    ['a total of 0, no token count', 'plain-zero-usage', {}, '✓ Connected · Response: OK'],
    ['an empty reply', 'body-list', {}, '✓ Connected · Response: (空)'],
    ['a reply echoing the key', 'echo-key-reply', {}, '✓ Connected · Response: echo ***'],
    [
      'a reply echoing the key where it is cut',
      'echo-key-late',
      {},
      `✓ Connected · Response: ${'x'.repeat(75)}***`,
    ],
    [
      'a refusal',
      'status-401',
      {},
      '✗ auth · Auth failed (401): {"error":{"message":"Invalid token","type":"invalid_request_error"}}',
    ],
    [
      'no key',
      'plain',
      { apiKey: '' },
      '✗ [Mock] Provider "Name p_1" is incomplete (missing endpoint or apiKey). Please complete in AI Settings.',
    ],
    ['a mock provider', 'plain', { kind: 'mock' }, `✓ Connected · Response: ${mockStart}`],
  ])('tests the connection: %s', async (_, scenario, extra, text) => {
    open({
      providers: [compatible('p_1', { endpoint: server.endpoint(scenario), ...extra })],
      activeProviderId: 'p_1',
    });
    const before = server.requests.length;
    test();
    expect(screen.getByRole('button', { name: 'Testing…' })).toBeTruthy();
    expect(await screen.findByText(text)).toBeTruthy();
    const sent = server.requests.slice(before);
    expect(sent).toHaveLength(extra.kind || extra.apiKey === '' ? 0 : 1);
    if (sent.length === 1) {
      const body = JSON.parse(sent[0].body);
      expect(body).toEqual({
        model: 'm1',
        messages: [
          { role: 'system', content: 'You are a connectivity test bot. Reply OK only.' },
          { role: 'user', content: 'ping' },
        ],
        stream: false,
        temperature: 0,
        max_tokens: 10,
      });
    }
  });

  it('drops a late result once the form has moved on', async () => {
    open({
      providers: [compatible('p_1', { endpoint: server.endpoint('slow') }), compatible('p_2')],
      activeProviderId: 'p_1',
    });
    test();
    await vi.waitFor(() => expect(server.requests.at(-1)?.scenario).toBe('slow'));
    fireEvent.click(within(items()[1] as HTMLElement).getByText('Name p_2'));
    await act(async () => {
      server.release('slow');
      await server.requests.at(-1)?.closed;
      await new Promise((wake) => setTimeout(wake, 20));
    });
    expect(result()).toBeNull();
  });

  it('keeps the key out of the page but for the password field', () => {
    const { container } = open({ providers: [compatible('p_1')], activeProviderId: 'p_1' });
    const key = field('API Key');
    expect(key.type).toBe('password');
    expect(key.getAttribute('autocomplete')).toBe('off');
    expect(key.getAttribute('spellcheck')).toBe('false');
    expect(key.value).toBe(KEY);
    type('API Key', `${KEY}-2`);
    expect(key.value).toBe(`${KEY}-2`);
    expect(container.innerHTML).not.toContain(KEY);
    expect(document.body.innerHTML).not.toContain(KEY);
  });

  // A locked keyring answers a write with the desktop's unlock prompt, which would take the rest of the key.
  it('in the desktop program writes the key to the keyring once its field is left, not as it is typed', async () => {
    const sets: string[] = [];
    (globalThis as Record<string, unknown>).__SHELL_INTERNALS__ = {
      invoke: async (command: string, args: Record<string, string>) => {
        if (command === 'plugin:credentials|set') sets.push(args.secret);
        return null;
      },
    };
    try {
      const { rerender } = open({ providers: [compatible('p_1')], activeProviderId: 'p_1' });
      const settled = async () => {
        await act(async () => {
          await secretWritesSettled();
          await new Promise((wake) => setTimeout(wake, 0));
        });
      };
      for (const leave of [
        () => fireEvent.blur(field('API Key')),
        () => rerender(<AiSettingsModal open={false} onClose={() => {}} />),
      ]) {
        if (!document.querySelector('#qv-ai-key')) rerender(<AiSettingsModal open onClose={() => {}} />);
        sets.length = 0;
        fireEvent.focus(field('API Key'));
        for (const typed of ['s', 'sk', 'sk-', 'sk-9']) type('API Key', typed);
        await new Promise((wake) => setTimeout(wake, 10));
        expect(sets).toEqual([]);
        expect(loadAiSettings().providers[0].apiKey).toBe('sk-9');
        act(leave);
        await settled();
        expect(sets).toEqual(['sk-9']);
      }
    } finally {
      delete (globalThis as Record<string, unknown>).__SHELL_INTERNALS__;
    }
  });

  it('closes on Escape before any other handler, and from its buttons and backdrop', () => {
    const later = vi.fn();
    window.addEventListener('keydown', later);
    const { onClose } = open();
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    act(() => void window.dispatchEvent(escape));
    expect(escape.defaultPrevented).toBe(true);
    expect(later).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Done' }));
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.click(screen.getByText('No providers yet'));
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(4);
    window.removeEventListener('keydown', later);
  });
});

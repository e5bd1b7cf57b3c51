// @vitest-environment happy-dom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { EditorProvider } from '../../canvas/editor/EditorContext';
import { testEditor } from '../../canvas/editor/testing/testEditor';
import { setLocale } from '../../i18n';
import { createDocStore, createDocument } from '../../model';
import { COMMANDS } from '../commands/registry';
import { TopBar } from './TopBar';

afterEach(cleanup);
beforeAll(() => setLocale('en'));

function renderTopBar() {
  const editor = testEditor({ store: createDocStore(createDocument('')), commands: COMMANDS });
  render(
    <EditorProvider editor={editor}>
      <TopBar />
    </EditorProvider>,
  );
  return editor;
}

describe('TopBar', () => {
  it('shows the title and topic count and enables undo and redo only when they have entries', () => {
    const editor = renderTopBar();
    const undo = screen.getByRole('button', { name: 'Undo (Ctrl+Z)' }) as HTMLButtonElement;
    const redo = screen.getByRole('button', { name: /^Redo/ }) as HTMLButtonElement;
    expect(screen.getByText('1 nodes')).toBeTruthy();
    expect(document.querySelector('.qv-topbar__title')!.textContent).toBe('');
    expect([undo.disabled, redo.disabled]).toEqual([true, true]);

    act(() => void editor.store.getState().addChild(editor.store.getState().doc.rootId));
    expect(screen.getByText('2 nodes')).toBeTruthy();
    expect(undo.disabled).toBe(false);
    fireEvent.click(undo);
    expect(screen.getByText('1 nodes')).toBeTruthy();
    expect([undo.disabled, redo.disabled]).toEqual([true, false]);
  });

  it('offers the default sample and the five stress sizes', () => {
    const editor = renderTopBar();
    fireEvent.click(screen.getByText('Default sample'));
    for (const n of [200, 500, 1000, 2000, 5000]) fireEvent.click(screen.getByText(`Stress ${n}`));
    expect(editor.flowCalls).toEqual([
      'loadSample',
      ...[200, 500, 1000, 2000, 5000].map((n) => `loadStress ${n}`),
    ]);
    expect(screen.getByText('Ctrl+K')).toBeTruthy();
  });

  it('runs the commands: panels it toggles are marked, dialogs it opens stay open', () => {
    const editor = renderTopBar();
    const inspector = screen.getByRole('button', { name: 'Node properties' });
    const outline = screen.getByRole('button', { name: 'Outline' });
    act(() => {
      fireEvent.click(inspector);
      fireEvent.click(outline);
    });
    expect(inspector.className).toBe('is-active');
    expect(outline.className).toBe('');
    for (const name of ['History snapshots (Ctrl+Shift+H)', 'AI settings (Ctrl+Shift+I)', 'Preferences']) {
      fireEvent.click(screen.getByRole('button', { name }));
      fireEvent.click(screen.getByRole('button', { name }));
    }
    fireEvent.click(screen.getByText('Ctrl+K'));
    fireEvent.click(screen.getByText('Ctrl+K'));
    expect(editor.ui.getState()).toMatchObject({
      historyOpen: true,
      aiSettingsOpen: true,
      settingsOpen: true,
      commandPaletteOpen: true,
    });
    fireEvent.click(screen.getByText('New'));
    fireEvent.click(screen.getByText('Save'));
    fireEvent.click(screen.getByText('Fit'));
    fireEvent.click(screen.getByRole('button', { name: 'Toggle light / dark theme' }));
    expect(editor.flowCalls).toEqual(['newDocumentTab', 'saveDocument']);
    expect(editor.theme.getState().pref).toBe('dark');
  });

  it('draws every icon button differently, and marks the sample menu with a chevron', () => {
    renderTopBar();
    const drawings = [...document.querySelectorAll('.qv-topbar button[aria-label] svg')].map(
      (svg) => svg.innerHTML,
    );
    expect(drawings.length).toBeGreaterThanOrEqual(8);
    expect(new Set(drawings).size).toBe(drawings.length);
    const theme = screen.getByRole('button', { name: 'Toggle light / dark theme' }).innerHTML;
    expect(screen.getByRole('button', { name: 'Preferences' }).innerHTML).not.toBe(theme);
    const summary = document.querySelector('.qv-topbar__menu > summary')!;
    expect(summary.querySelector('svg path')?.getAttribute('d')).toBe('M3.5 5.5 7 9l3.5-3.5');
  });
});

// @vitest-environment happy-dom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { EditorProvider } from '../../canvas/editor/EditorContext';
import { testEditor } from '../../canvas/editor/testing/testEditor';
import { globalTimers } from '../../canvas/editor/timers';
import { setLocale } from '../../i18n';
import { StatusBar } from './StatusBar';

const FRAME_MS = 16;

beforeAll(() => setLocale('en'));
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderStatusBar() {
  const editor = testEditor({ timers: { ...globalTimers, now: () => Date.now() } });
  const { container } = render(
    <EditorProvider editor={editor}>
      <StatusBar />
    </EditorProvider>,
  );
  const zoomText = () => /Zoom \d+%/.exec(container.textContent ?? '')?.[0];
  const renderedText = () => /Rendered \d+/.exec(container.textContent ?? '')?.[0];
  return { editor, zoomText, renderedText };
}

describe('StatusBar', () => {
  it('keeps its zoom and drawn count still during a zoom and shows both within 200 ms of the last step', () => {
    const { editor, zoomText, renderedText } = renderStatusBar();
    expect(zoomText()).toBe('Zoom 100%');
    const renderedBefore = renderedText();
    act(() => {
      for (let i = 0; i < 30; i++) {
        editor.view.zoomAt(100, 100, 0.92);
        if (i === 20) editor.canvas.state.setState({ drawnIds: ['a', 'b'] });
        vi.advanceTimersByTime(FRAME_MS);
      }
    });
    // Only the first step shows at once.
    expect(zoomText()).toBe('Zoom 92%');
    expect(renderedText()).toBe(renderedBefore);
    act(() => void vi.advanceTimersByTime(200 - FRAME_MS));
    expect(zoomText()).toBe(`Zoom ${Math.round(editor.view.viewport().scale * 100)}%`);
    expect(renderedText()).toBe('Rendered 2');
  });

  it('shows a keyboard zoom step at once', () => {
    const { editor, zoomText } = renderStatusBar();
    act(() => editor.view.zoomAt(100, 100, 1.15));
    expect(zoomText()).toBe('Zoom 115%');
  });
});

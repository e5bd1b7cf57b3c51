import { useEffect, useRef } from 'react';
import type { AppKeyState } from './appKeyMap';
import { createAppKeyCommands, type AppKeyDeps } from './appKeyCommands';
import { handleAppKeyDown } from './useAppKeyHandler';

/**
 * The application root's key table on the window: one listener that reads the state and operations of the
 * latest drawing at each key press.
 */
export function useAppKeyboard(state: AppKeyState, deps: AppKeyDeps, enabled = true): void {
  const latest = useRef({ state, deps });
  useEffect(() => {
    latest.current = { state, deps };
  });
  useEffect(() => {
    if (!enabled) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      handleAppKeyDown(event, latest.current.state, createAppKeyCommands(latest.current.deps));
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [enabled]);
}

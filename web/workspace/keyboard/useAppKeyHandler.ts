import { useEffect, useRef } from 'react';
import { resolveAppKey, type AppKeyState } from './appKeyMap';
import { classifyKeyTarget } from './keyTarget';
import { runAppKeyAction, type AppKeyCommands } from './runAppKeyAction';

/** Resolves one window key-down against the table and carries out its action. */
export function handleAppKeyDown(event: KeyboardEvent, state: AppKeyState, commands: AppKeyCommands): void {
  const { action, preventDefault } = resolveAppKey(
    {
      key: event.key,
      ctrlKey: event.ctrlKey,
      metaKey: event.metaKey,
      shiftKey: event.shiftKey,
      altKey: event.altKey,
      target: classifyKeyTarget(event.target),
    },
    state,
  );
  if (preventDefault) event.preventDefault();
  if (action) runAppKeyAction(action, commands);
}

/**
 * Installs the key table on the window (bubbling phase) while `enabled`.
 * One listener stays installed and reads the state and commands of the latest drawing.
 */
export function useAppKeyHandler(state: AppKeyState, commands: AppKeyCommands, enabled = true): void {
  const latest = useRef({ state, commands });
  useEffect(() => {
    latest.current = { state, commands };
  });
  useEffect(() => {
    if (!enabled) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      handleAppKeyDown(event, latest.current.state, latest.current.commands);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [enabled]);
}

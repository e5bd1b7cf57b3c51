import type { AppKeyAction } from './appKeyMap';

/** One handler per action kind; the application root maps them onto store actions and its own operations. */
export type AppKeyCommands = {
  [A in AppKeyAction as A['type']]: (action: A) => void;
};

export function runAppKeyAction(action: AppKeyAction, commands: AppKeyCommands): void {
  (commands[action.type] as (a: AppKeyAction) => void)(action);
}

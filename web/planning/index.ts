// Planning tools: the calendar system shared by timelines and calendars,
// the timelines page and the calendar page.
export { TimelinesPage } from "./timeline/TimelinesPage";
export { CalendarPage } from "./calendar/CalendarPage";
export * from "./calendar/calendar-system";
export * from "./calendar/civil-day";
export { IdeasPage } from "./ideas/IdeasPage";
export { ArcsPage } from "./arcs/ArcsPage";
export { RelationshipsPage } from "./relationships/RelationshipsPage";
export { AtlasPage } from "./atlas/AtlasPage";

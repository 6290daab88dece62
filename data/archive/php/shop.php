<?php // engine
